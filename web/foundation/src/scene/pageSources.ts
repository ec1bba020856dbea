// What the scene draws with on this page: the sprite catalogue and map
// painter over the packs' tables, and the avatar composer with the
// collections catalogue and the base pack's characters. Both tables ship
// with the page as script chunks and load once, on the first office visit.
// Each visit starts loading the style pack of the theme its space was last
// drawn with, so that the first greeting usually finds it ready.
import { packForTheme, type PackId, type Theme } from '@zarn/world';
import { browserCanvas, browserImage, createSceneArt, loadPackTables, type PackTables, type SceneArt, type SceneArtPainter } from '../art';
import { createCharacterSource, readCatalogue, type CollectionsCatalogue } from '../avatars';
import { diagnostics } from '../diagnostics';
import { currentSlug } from '../router';
import { localKeyFor, readText, tryWriteText } from '../store/storage';
import type { SceneSources } from './provide';

const EMPTY_PACK = { objects: {}, floors: {}, walls: {}, catalog: {}, version: '' };
// Without tables the office still runs: props draw nothing and the floor is plain.
const NO_TABLES: PackTables = { base: EMPTY_PACK, lavender: EMPTY_PACK, oak: EMPTY_PACK, loft: EMPTY_PACK };

async function packTables(): Promise<PackTables> {
  try {
    return await loadPackTables();
  } catch (error) {
    diagnostics.recordError('js_error', error);
    return NO_TABLES;
  }
}

// A catalogue that fails to load means no collection characters.
async function collections(): Promise<CollectionsCatalogue> {
  try {
    const { default: text } = await import('@zarn/art/out/office-collections/catalogue.json?raw');
    return readCatalogue(JSON.parse(text));
  } catch (error) {
    diagnostics.recordError('js_error', error);
    return new Map();
  }
}

function actors(tables: PackTables): Readonly<Record<string, unknown>> {
  const base: unknown = tables.base;
  const found = (base as { actors?: unknown }).actors;
  return typeof found === 'object' && found !== null ? (found as Record<string, unknown>) : {};
}

// The pack of the theme the space was last drawn with; the default theme's
// when nothing is remembered (an unknown name also falls to the default).
function expectedPack(slug: string): PackId {
  return packForTheme((readText(localKeyFor.spaceTheme(slug)) ?? 'studio') as Theme);
}

// The art, noting for the current space every theme it paints.
function rememberingThemes(art: SceneArtPainter): SceneArt {
  return {
    ...art,
    paint(map, theme) {
      const key = localKeyFor.spaceTheme(currentSlug());
      if (readText(key) !== theme) tryWriteText(key, theme);
      return art.paint(map, theme);
    },
  };
}

let loading: Promise<{ readonly painter: SceneArtPainter; readonly sources: SceneSources }> | undefined;

export async function pageSceneSources(): Promise<SceneSources> {
  loading ??= Promise.all([packTables(), collections()]).then(([tables, catalogue]) => {
    const painter = createSceneArt({ tables, createCanvas: browserCanvas, loadImage: browserImage });
    const records = actors(tables);
    const characters = createCharacterSource({
      collections: catalogue,
      baseVersion: tables.base.version,
      actor: (name) => (Object.hasOwn(records, name) ? records[name] : undefined),
    });
    return { painter, sources: { art: rememberingThemes(painter), characters } };
  });
  const { painter, sources } = await loading;
  painter.shelf.load(expectedPack(currentSlug()));
  return sources;
}
