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
// returns the trimmed picture, where it sits in the cell, and a key that is
// equal for equal pictures.
function enlarge(src, region, cell) {
  const [rx, ry, rw, rh] = region;
  const kx = cell[0] / rw;
  const ky = cell[1] / rh;
  const b = src.crop(rx, ry, rw, rh).bounds();
  if (!b) return { picture: new Raster(1, 1), trim: [0, 0], key: 'empty' };
  const [bx, by, bw, bh] = b;
  const X0 = Math.ceil(bx * kx - 1e-9);
  const X1 = Math.ceil((bx + bw) * kx - 1e-9);
  const Y0 = Math.ceil(by * ky - 1e-9);
  const Y1 = Math.ceil((by + bh) * ky - 1e-9);
  const out = new Raster(X1 - X0, Y1 - Y0);
  const d = src.data;
  const hash = createHash('sha1').update(String(b));
  for (let y = 0; y < bh; y++) {
    const i = ((ry + by + y) * src.width + rx + bx) * 4;
    hash.update(d.subarray(i, i + bw * 4));
  }
  const o = out.data;
  const rowBytes = out.width * 4;
  const columns = Int32Array.from({ length: out.width }, (_, k) => (rx + Math.min(rw - 1, Math.floor((X0 + k) / kx + 1e-9))) * 4);
  let lastSy = -1;
  for (let Y = Y0; Y < Y1; Y++) {
    const sy = ry + Math.min(rh - 1, Math.floor(Y / ky + 1e-9));
    const at = (Y - Y0) * rowBytes;
    // Rows from the same source row are copies of the one above.
    if (sy === lastSy) {
      o.copyWithin(at, at - rowBytes, at);
      continue;
    }
    lastSy = sy;
    const line = sy * src.width * 4;
    for (let k = 0; k < out.width; k++) {
      const i = line + columns[k];
      const t = at + k * 4;
      o[t] = d[i];
      o[t + 1] = d[i + 1];
      o[t + 2] = d[i + 2];
      o[t + 3] = d[i + 3];
    }
  }
  return { picture: out, trim: [X0, Y0], key: hash.digest('hex') };
}

// actions: [{ name, frames, fps, loop, durationMs? }]; draw(action, frame,
// facing) -> Raster of the drawing grid. Returns { sheet, actions } where
// actions maps a name to { fps, loop, durationMs?, frames: [per facing
// [[x, y, w, h, tx, ty]]] }.
export function buildActorSheet({ actions, draw, same = null, region, cell, width }) {
  const pictures = [];
  const byKey = new Map();
  const refs = {};
  // Frames whose drawing inputs are equal (same `same(action, frame,
  // facing)` key) are drawn once.
  const drawn = new Map();
  for (const a of actions) {
    refs[a.name] = FACINGS.map((facing) => {
      const list = [];
      for (let f = 0; f < a.frames; f++) {
        const inputs = same ? same(a, f, facing) : null;
        let frame = inputs !== null ? drawn.get(inputs) : undefined;
        if (!frame) {
          const { picture, trim, key } = enlarge(draw(a, f, facing), region, cell);
          if (!byKey.has(key)) {
            byKey.set(key, pictures.length);
            pictures.push(picture);
          }
          frame = { index: byKey.get(key), trim };
          if (inputs !== null) drawn.set(inputs, frame);
        }
        list.push(frame);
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
