// Turns drawn frames into an animated character's sheet: every frame is
// trimmed to its pixels, enlarged from the drawing grid to the character's
// cell by nearest-neighbour sampling, packed onto shelves (identical frames
// share one picture), and listed per action and facing as
// [x, y, w, h, trim x, trim y], the trim placing the picture in the cell.
import { createHash } from 'node:crypto';
import { Raster } from '../draw/raster.mjs';
import { packSheet } from '../sheets/shelfPack.mjs';
import { FACINGS } from './pose.mjs';

// Character sheets are written with the Paeth filter on every row: half the
// bytes of a fixed "up" filter for enlarged pixel art, and much faster than
// letting the writer try every filter per row.
export const PAETH = 4;

// Enlarges region [x, y, w, h] of `src` so that it fills `cell` [W, H];
// returns the trimmed picture and where it sits in the cell.
function enlarge(src, region, cell) {
  const [rx, ry, rw, rh] = region;
  const kx = cell[0] / rw;
  const ky = cell[1] / rh;
  const inner = src.crop(rx, ry, rw, rh);
  const b = inner.bounds();
  if (!b) return { picture: new Raster(1, 1), trim: [0, 0], key: 'empty' };
  const [bx, by, bw, bh] = b;
  const X0 = Math.ceil(bx * kx - 1e-9);
  const X1 = Math.ceil((bx + bw) * kx - 1e-9);
  const Y0 = Math.ceil(by * ky - 1e-9);
  const Y1 = Math.ceil((by + bh) * ky - 1e-9);
  const out = new Raster(X1 - X0, Y1 - Y0);
  for (let Y = Y0; Y < Y1; Y++) {
    const sy = Math.min(rh - 1, Math.floor(Y / ky + 1e-9));
    for (let X = X0; X < X1; X++) {
      const sx = Math.min(rw - 1, Math.floor(X / kx + 1e-9));
      const i = (sy * rw + sx) * 4;
      const o = ((Y - Y0) * out.width + (X - X0)) * 4;
      out.data[o] = inner.data[i];
      out.data[o + 1] = inner.data[i + 1];
      out.data[o + 2] = inner.data[i + 2];
      out.data[o + 3] = inner.data[i + 3];
    }
  }
  const key = createHash('sha1')
    .update(inner.crop(bx, by, bw, bh).data)
    .update(String(b))
    .digest('hex');
  return { picture: out, trim: [X0, Y0], key };
}

// actions: [{ name, frames, fps, loop, durationMs? }]; draw(action, frame,
// facing) -> Raster of the drawing grid. Returns { sheet, actions } where
// actions maps a name to { fps, loop, durationMs?, frames: [per facing
// [[x, y, w, h, tx, ty]]] }.
export function buildActorSheet({ actions, draw, region, cell, width }) {
  const pictures = [];
  const byKey = new Map();
  const refs = {};
  for (const a of actions) {
    refs[a.name] = FACINGS.map((facing) => {
      const list = [];
      for (let f = 0; f < a.frames; f++) {
        const { picture, trim, key } = enlarge(draw(a, f, facing), region, cell);
        if (!byKey.has(key)) {
          byKey.set(key, pictures.length);
          pictures.push(picture);
        }
        list.push({ index: byKey.get(key), trim });
      }
      return list;
    });
  }
  const { sheet, rects } = packSheet(pictures, width);
  const out = {};
  for (const a of actions) {
    const { name, fps, loop, durationMs } = a;
    out[name] = {
      fps,
      loop,
      ...(durationMs ? { durationMs } : {}),
      frames: refs[name].map((list) => list.map(({ index, trim }) => [...rects[index], trim[0], trim[1]])),
    };
  }
  return { sheet, actions: out };
}
