/// <reference types="node" />
// Node stand-ins for the page's canvases and sheet loading, for unit tests and
// benches: @napi-rs/canvas draws with the same 2-D calls, and sheets are read
// from the art program's output folder by their address.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createCanvas, loadImage } from '@napi-rs/canvas';
import type { CanvasFactory, ImageLoader } from '../canvas';
import type { PackTables } from '../packs';

export const ART_OUT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../../../art/out');

export const nodeCanvas: CanvasFactory = (w, h) => createCanvas(w, h) as unknown as HTMLCanvasElement;

/** Sheets by their address, from the art output folder. */
export const nodeImage: ImageLoader = async (url) => {
  const file = new URL(url, 'http://art.test').pathname.replace(/^\/art\//, '');
  const image = await loadImage(fs.readFileSync(path.join(ART_OUT, file)));
  return image as unknown as CanvasImageSource;
};

export function nodePackTables(): PackTables {
  return JSON.parse(fs.readFileSync(path.join(ART_OUT, 'models/catalogue.json'), 'utf8')) as PackTables;
}

/** Width and height of a PNG from its header. */
export function pngSize(file: string): [number, number] {
  const b = fs.readFileSync(file);
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}
