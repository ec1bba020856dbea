// Pixel side of the "lavender" pack's corrections: lowered tables redrawn in
// three bands and the fountain flattened onto the floor. Each picture is made
// once per model and facing by the caller's cache.
import { tableBands, type OrientationRecord } from '@zarn/world';
import { context2d, type CanvasFactory } from './canvas';
import type { ArtCanvas } from './sceneArt';

export function loweredTable(make: CanvasFactory, sheet: CanvasImageSource, record: OrientationRecord): ArtCanvas | null {
  const bands = tableBands(record);
  if (!bands) return null;
  const [sx, sy, w, h] = record.rect;
  const { join, ground, drop } = bands;
  const canvas = make(w, h);
  const ctx = context2d(canvas);
  ctx.imageSmoothingEnabled = false;
  // The tabletop and everything above it moves down…
  if (join > 0) ctx.drawImage(sheet, sx, sy, w, join, 0, drop, w, join);
  // …the legs are squeezed to end where they stood…
  const legs = ground - join;
  if (legs > 0 && ground - join - drop > 0) ctx.drawImage(sheet, sx, sy + join, w, legs, 0, join + drop, w, ground - join - drop);
  // …and the feet stay.
  if (h - ground > 0) ctx.drawImage(sheet, sx, sy + ground, w, h - ground, 0, ground, w, h - ground);
  return canvas;
}

const WATER: readonly [number, number, number] = [117, 191, 208];

function inBasin(x: number, y: number): boolean {
  const bowl = ((x - 46) / 16) ** 2 + ((y - 20) / 6) ** 2 <= 1.1;
  const column = x >= 41 && x <= 51 && y >= 20 && y <= 56;
  const pool = ((x - 46) / 17) ** 2 + ((y - 53) / 9) ** 2 <= 1.1;
  return bowl || column || pool;
}

/** The fountain laid flat: the basin squashed to 0.52 of its height over a soft shadow, its centre piece standing on it. */
export function flattenedFountain(make: CanvasFactory, sheet: CanvasImageSource, record: OrientationRecord): ArtCanvas {
  const [sx, sy, w, h] = record.rect;
  const base = make(w, h);
  const bctx = context2d(base);
  bctx.drawImage(sheet, sx, sy, w, h, 0, 0, w, h);
  const pixels = bctx.getImageData(0, 0, w, h);
  const cut = make(w, h);
  const cctx = context2d(cut);
  const cutPixels = cctx.createImageData(w, h);
  const d = pixels.data;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      const a = d[i + 3] ?? 0;
      if (a >= 1 && a <= 100) d[i + 3] = 0;
      if (!inBasin(x, y)) continue;
      for (let k = 0; k < 4; k++) cutPixels.data[i + k] = d[i + k] ?? 0;
      if ((d[i + 3] ?? 0) > 0) {
        d[i] = WATER[0];
        d[i + 1] = WATER[1];
        d[i + 2] = WATER[2];
      }
    }
  }
  bctx.putImageData(pixels, 0, 0);
  cctx.putImageData(cutPixels, 0, 0);
  const out = make(w, h);
  const ctx = context2d(out);
  ctx.imageSmoothingEnabled = false;
  ctx.save();
  ctx.filter = 'blur(1.4px)';
  ctx.fillStyle = 'rgba(39,50,65,.20)';
  ctx.beginPath();
  ctx.ellipse(w / 2, 32 + 44 * 0.52 + 2, 0.47 * w, 46 * 0.52, 0, 0, Math.PI * 2);
  ctx.fill();
  ctx.restore();
  ctx.drawImage(base, 0, 0, w, h, 0, 32, w, h * 0.52);
  ctx.drawImage(cut, 0, 8);
  return out;
}
