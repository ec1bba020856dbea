// Writes the activity icons into <out>/activity-icons/, each in the format
// its file name says: SVG text from the shapes, PNG and JPEG bytes from the
// same shapes' pixels.
import fs from 'node:fs';
import path from 'node:path';
import { Raster } from '../draw/raster.mjs';
import { ACTIVITY_ICONS } from './activities.mjs';
import { encodeJpeg } from './jpeg.mjs';
import { ICON_SIZE, rasterise, toSvg } from './shapes.mjs';

export function iconRaster(icon) {
  const r = new Raster(ICON_SIZE, ICON_SIZE);
  r.data.set(rasterise(icon.shapes));
  return r;
}

export function iconBytes(icon) {
  const type = path.extname(icon.file);
  if (type === '.svg') return Buffer.from(toSvg(icon.shapes), 'utf8');
  if (type === '.png') return iconRaster(icon).toPng();
  // Without transparency, what no shape covers takes the first shape's colour.
  if (type === '.jpg') return encodeJpeg(rasterise(icon.shapes, icon.shapes[0].fill), ICON_SIZE, ICON_SIZE);
  throw new Error(`no writer for ${icon.file}`);
}

export function writeIcons(dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (const icon of ACTIVITY_ICONS) fs.writeFileSync(path.join(dir, icon.file), iconBytes(icon));
}
