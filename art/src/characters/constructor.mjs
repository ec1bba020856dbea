// The layered constructor's pictures and manifest. Each part picture is a
// full sheet: column = frame, row = action index x facings + facing, every
// frame FRAME in size, drawn in the key ramps.
import { Raster } from '../draw/raster.mjs';
import { FRAME, FACINGS, PERSON_ACTIONS, pose } from './pose.mjs';
import { LAYERS, ORDER, EMPTY_PARTS } from './parts/index.mjs';
import { renderLayer } from './render.mjs';
import { PAETH } from './actorSheet.mjs';
import { paletteHex } from './keys.mjs';

export const CONSTRUCTOR_VERSION = 'zarn-constructor-2-20261030';
export const COLUMNS = 8;

// Every pose of the sheet, in sheet order, built once and shared by all parts.
function sheetPoses() {
  const list = [];
  PERSON_ACTIONS.forEach((a, ai) =>
    FACINGS.forEach((facing, fi) => {
      for (let f = 0; f < a.frames; f++) list.push({ col: f, row: ai * FACINGS.length + fi, pose: pose(a.name, f, facing, a.frames) });
    }),
  );
  return list;
}

let poses = null;

function sheetFor(layer, entry, kind) {
  poses ??= sheetPoses();
  const sheet = new Raster(FRAME[0] * COLUMNS, FRAME[1] * PERSON_ACTIONS.length * FACINGS.length);
  for (const { col, row, pose: p } of poses) renderLayer(layer, entry, p, kind).paint(sheet, col * FRAME[0], row * FRAME[1]);
  return sheet;
}

const SUFFIX = { draw: '', back: '__back', mask: '__hair_mask' };

// The pictures of the constructor, one job each: kind 'draw' (the part),
// 'back' (hair behind the head) and 'mask' (a hat's hair mask).
export function constructorJobs() {
  const jobs = [];
  for (const [layer, entries] of Object.entries(LAYERS)) {
    for (const entry of entries) {
      if (EMPTY_PARTS.has(entry.id)) continue;
      jobs.push({ kind: 'part', layer, id: entry.id, picture: 'draw' });
      if (entry.back) jobs.push({ kind: 'part', layer, id: entry.id, picture: 'back' });
      if (entry.hair_mask) jobs.push({ kind: 'part', layer, id: entry.id, picture: 'mask' });
    }
  }
  return jobs;
}

// The address of a part picture under the avatar folder.
export function partPath(layer, id, picture = 'draw') {
  return `parts/${layer}/${id}${SUFFIX[picture]}.png`;
}

export function partPicture(layer, id, picture) {
  const entry = LAYERS[layer].find((e) => e.id === id);
  return { files: [[partPath(layer, id, picture), sheetFor(layer, entry, picture).toPng(9, PAETH)]] };
}

function manifestEntry(entry) {
  const out = { id: entry.id };
  for (const flag of ['coversBottom', 'perShape', 'hair_mask', 'back']) if (entry[flag]) out[flag] = true;
  return out;
}

export function constructorManifest() {
  return {
    version: CONSTRUCTOR_VERSION,
    parts: Object.fromEntries(Object.entries(LAYERS).map(([layer, entries]) => [layer, entries.map(manifestEntry)])),
    palettes: paletteHex(),
    order: ORDER,
    frame: FRAME,
    directions: FACINGS,
    actions: PERSON_ACTIONS.map(({ name, frames, fps, loop }) => ({ name, frames, fps, loop })),
  };
}
