// Canvases and images come from outside: the page makes DOM canvases and loads
// sheets with Image; unit tests and benches pass a Node canvas and read PNGs.
import type { ArtCanvas } from './sceneArt';

export type CanvasFactory = (width: number, height: number) => ArtCanvas;
export type ImageLoader = (url: string) => Promise<CanvasImageSource>;
export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export function context2d(canvas: ArtCanvas, settings?: CanvasRenderingContext2DSettings): Context2D {
  const ctx = canvas.getContext('2d', settings);
  if (!ctx) throw new Error('no 2-D context');
  return ctx;
}

/** A canvas of w × h world pixels holding `scale` device pixels per world pixel, its context scaled to match. */
export function scaledCanvas(make: CanvasFactory, w: number, h: number, scale: number): { canvas: ArtCanvas; ctx: Context2D } {
  const canvas = make(Math.max(1, Math.ceil(w * scale)), Math.max(1, Math.ceil(h * scale)));
  const ctx = context2d(canvas);
  ctx.imageSmoothingEnabled = false;
  ctx.scale(scale, scale);
  return { canvas, ctx };
}

export const browserCanvas: CanvasFactory = (width, height) => {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
};

// A sheet is handed over decoded: drawing from a picture that is only loaded
// decodes it on the main thread in the middle of the first bake. A sheet that
// does not load or decode fails, so the store forgets it and asks again.
export const browserImage: ImageLoader = async (url) => {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`sheet did not load: ${url} (${response.status})`);
  return createImageBitmap(await response.blob());
};
