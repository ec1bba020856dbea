// Where a picture lands when it is drawn into a footprint or at a point, and
// how a thumbnail is scaled. Rectangles are [x, y, w, h] in world pixels.
import type { OrientationRecord } from './pack';

export type Rect = [x: number, y: number, w: number, h: number];

/**
 * The picture's floor box is stretched onto the footprint rectangle. With
 * `stand`, a picture whose floor box reaches below the picture is moved down
 * so that it still stands on the footprint (the form props use).
 */
export function footprintPlacement(record: OrientationRecord, X: number, Y: number, W: number, H: number, stand = false): Rect | null {
  const [x0, y0, x1, y1] = record.floor;
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return null;
  const sx = W / (x1 - x0);
  const sy = H / (y1 - y0);
  const down = stand ? (Math.max(0, y1 - record.rect[3]) * H) / (y1 - y0) : 0;
  return [X - x0 * sx, Y + down - y0 * sy, record.rect[2] * sx, record.rect[3] * sy];
}

/** World pixels per sheet pixel of a small item drawn at a point. */
export function pointScale(record: OrientationRecord, widthHint: number, styled: boolean): number {
  if (styled) return 0.5;
  const span = record.floor[2] - record.floor[0];
  return span > 0 ? widthHint / span : 0.5;
}

/** A small item centred on x with its bottom at y. */
export function pointPlacement(record: OrientationRecord, x: number, y: number, widthHint: number, styled: boolean): Rect {
  const s = pointScale(record, widthHint, styled);
  const w = record.rect[2] * s;
  const h = record.rect[3] * s;
  return [x - w / 2, y - h, w, h];
}

/** The largest whole factor that fits the box, else the exact fitting factor. */
export function thumbnailScale(w: number, h: number, box = 56): number {
  if (w <= 0 || h <= 0) return 0;
  const fit = Math.min(box / w, box / h);
  return fit >= 1 ? Math.floor(fit) : fit;
}

/** A thumbnail's rectangle inside a box, centred. */
export function thumbnailPlacement(w: number, h: number, box = 56): Rect {
  const s = thumbnailScale(w, h, box);
  return [(box - w * s) / 2, (box - h * s) / 2, w * s, h * s];
}
