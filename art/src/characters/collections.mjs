// Collection outfits and pets: per entry one sheet of 256 x 256 cells
// (anchor (128, 240)) and a thumbnail, both enlarged from the drawing grid
// (two pixels per world pixel) so the art matches the office's pixel size.
import { createHash } from 'node:crypto';
import { Raster } from '../draw/raster.mjs';
import { ShapeCanvas } from './canvas.mjs';
import { COSTUME_ACTIONS, FRAME, pose, poseKey } from './pose.mjs';
import { composeFrame } from './render.mjs';
import { buildActorSheet, PAETH } from './actorSheet.mjs';
import { OUTFITS } from './outfits.mjs';
import { PIECES } from './costumes.mjs';
import { PETS, PET_ACTIONS, PET_GRID, drawPet, petRamps } from './pets.mjs';

export const COLLECTION_CELL = [256, 256];
export const COLLECTION_ANCHOR = [128, 240];
const SHEET_WIDTH = 2048;
const THUMB = 128;

// One-shot actions also say how long they play.
function withDuration(actions) {
  return actions.map((a) => (a.loop ? a : { ...a, durationMs: Math.round((a.frames / a.fps) * 1000) }));
}

function costumeOf(o) {
  if (!o.pieces.length) return null;
  return {
    ramps: o.ramps,
    draw: (p) => {
      const c = new ShapeCanvas(FRAME[0], FRAME[1]);
      for (const [name, kind] of o.pieces) PIECES[name](c, p, kind);
      return c;
    },
  };
}

// The idle front frame, square around the figure, enlarged twice.
function thumbnail(frame, [x, y, size]) {
  const out = new Raster(THUMB, THUMB);
  out.blit(frame, 0, 0, x, y, size, size, THUMB / size);
  return out;
}

const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');

function entry(kind, id, sheet, thumb, actions) {
  const png = sheet.toPng(9, PAETH);
  const thumbPng = thumb.toPng(9, PAETH);
  const file = `${kind}-${id}.png`;
  const thumbnailFile = `${kind}-${id}-thumb.png`;
  return {
    files: [
      [file, png],
      [thumbnailFile, thumbPng],
    ],
    record: { kind, id, file, sha256: digest(png), size: png.length, actions, thumbnail: thumbnailFile, thumbnailSHA: digest(thumbPng) },
  };
}

export function buildOutfit(id) {
  const o = OUTFITS[id];
  const costume = costumeOf(o);
  const draw = (a, f, facing) => composeFrame(o, pose(a.name, f, facing, a.frames), costume);
  const { sheet, actions } = buildActorSheet({
    actions: withDuration(COSTUME_ACTIONS),
    draw,
    same: poseKey,
    region: [0, 0, FRAME[0], FRAME[1]],
    cell: COLLECTION_CELL,
    width: SHEET_WIDTH,
  });
  return entry('outfit', id, sheet, thumbnail(draw(COSTUME_ACTIONS[0], 0, 'front'), [16, 32, 64]), actions);
}

export function buildPet(id) {
  const animal = PETS[id];
  const ramps = petRamps(animal);
  const draw = (a, f, facing) => drawPet(animal, a.name, f, facing, a.frames).toRaster(ramps);
  const { sheet, actions } = buildActorSheet({
    actions: withDuration(PET_ACTIONS),
    draw,
    region: [0, 0, PET_GRID[0], PET_GRID[1]],
    cell: COLLECTION_CELL,
    width: SHEET_WIDTH,
  });
  return entry('pet', id, sheet, thumbnail(draw(PET_ACTIONS[0], 0, 'front'), [8, 16, 64]), actions);
}
