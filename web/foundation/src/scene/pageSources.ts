// What the scene draws with on this page: the sprite catalogue and map
// painter over the packs' tables, and the avatar composer with the
// collections catalogue and the base pack's characters. Both tables ship
// with the page as script chunks and load once, on the first office visit.
import { browserCanvas, browserImage, createSceneArt, loadPackTables, type PackTables } from '../art';
import { createCharacterSource, readCatalogue, type CollectionsCatalogue } from '../avatars';
import { diagnostics } from '../diagnostics';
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

let loading: Promise<SceneSources> | undefined;

export function pageSceneSources(): Promise<SceneSources> {
  loading ??= Promise.all([packTables(), collections()]).then(([tables, catalogue]) => {
    const art = createSceneArt({ tables, createCanvas: browserCanvas, loadImage: browserImage });
    const records = actors(tables);
    const characters = createCharacterSource({
      collections: catalogue,
      baseVersion: tables.base.version,
      actor: (name) => (Object.hasOwn(records, name) ? records[name] : undefined),
    });
    return { art, characters };
  });
  return loading;
}
