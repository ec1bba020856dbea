// Packs pictures into one sheet: tallest first along shelves of a fixed
// width, one pixel of space between pictures so no sampling bleeds.
import { Raster } from '../draw/raster.mjs';

export function packSheet(pictures, width) {
  const order = pictures.map((p, i) => i).sort((a, b) => pictures[b].height - pictures[a].height || a - b);
  const rects = new Array(pictures.length);
  let x = 0;
  let y = 0;
  let shelf = 0;
  for (const i of order) {
    const p = pictures[i];
    if (p.width > width) throw new Error(`picture ${p.width} px wide does not fit a ${width} px sheet`);
    if (x + p.width > width) {
      x = 0;
      y += shelf + 1;
      shelf = 0;
    }
    rects[i] = [x, y, p.width, p.height];
    x += p.width + 1;
    shelf = Math.max(shelf, p.height);
  }
  const sheet = new Raster(width, y + shelf);
  pictures.forEach((p, i) => sheet.blit(p, rects[i][0], rects[i][1]));
  return { sheet, rects };
}
