// What the scene draws with on this page: the sprite catalogue and map
// painter over the packs' tables, and the avatar composer with the
// collections catalogue and the base pack's characters. Both tables ship
// with the page as script chunks and load once, on the first office visit
// or while the entry screen before it is shown.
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

// Null when it failed to load.
async function packTables(): Promise<PackTables | null> {
  try {
    return await loadPackTables();
  } catch (error) {
    diagnostics.recordError('js_error', error);
    return null;
  }
}

// A catalogue that fails to load means no collection characters.
async function collections(): Promise<CollectionsCatalogue | null> {
  try {
    const { default: text } = await import('@zarn/art/out/office-collections/catalogue.json?raw');
    return readCatalogue(JSON.parse(text));
  } catch (error) {
    diagnostics.recordError('js_error', error);
    return null;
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

interface Loaded {
  readonly painter: SceneArtPainter;
  readonly sources: SceneSources;
  /** Both tables loaded; otherwise the next call loads them again. */
  readonly complete: boolean;
}

let loading: Promise<Loaded> | undefined;

async function load(): Promise<Loaded> {
  const [loaded, catalogue] = await Promise.all([packTables(), collections()]);
  const tables = loaded ?? NO_TABLES;
  const painter = createSceneArt({ tables, createCanvas: browserCanvas, loadImage: browserImage });
  const records = actors(tables);
  const characters = createCharacterSource({
    collections: catalogue ?? new Map(),
    baseVersion: tables.base.version,
    actor: (name) => (Object.hasOwn(records, name) ? records[name] : undefined),
  });
  return { painter, sources: { art: rememberingThemes(painter), characters }, complete: loaded !== null && catalogue !== null };
}

// The entry screen may prepare the sources before the visit asks for them;
// what failed then is loaded again when the visit asks.
export async function pageSceneSources(): Promise<SceneSources> {
  const current = (loading ??= load());
  const { painter, sources, complete } = await current;
  if (!complete && loading === current) loading = undefined;
  painter.shelf.load(expectedPack(currentSlug()));
  return sources;
}
