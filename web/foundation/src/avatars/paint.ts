// What the composer draws with: canvases from an injectable factory (the page
// makes DOM canvases; tests and benches pass @napi-rs/canvas), pictures that
// can be drawn onto them, and colours as numbers.
import type { Texture } from 'pixi.js';

/** The part of a 2D context the composer uses. */
export type Paint2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export interface PaintCanvas {
  width: number;
  height: number;
  getContext(kind: '2d', settings?: CanvasRenderingContext2DSettings): Paint2D | null;
}

export type CanvasFactory = (width: number, height: number) => PaintCanvas;

/** A decoded picture: anything a 2D context can draw that knows its size. */
export type Picture = CanvasImageSource & { readonly width: number; readonly height: number };

export interface Box {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** Textures cut from one picture. */
export interface TextureSheet {
  /** A frame of the picture whose original size is `cell` and whose trim puts `frame` at `trim` inside it. */
  frame(frame: Box, cell: readonly [number, number], trim: readonly [number, number]): Texture;
  destroy(): void;
}

/** How textures are made (PixiJS on the page; plain records in tests). */
export interface TextureKit {
  sheet(picture: Picture, smooth: boolean): TextureSheet;
  readonly empty: Texture;
  /** Draws a texture's whole cell (trim included) with its top-left corner at x, y, scaled; for previews. */
  draw(paint: Paint2D, texture: Texture, x: number, y: number, scale: number): void;
}

/**
 * The canvas's 2D context. `settings` count only on the first call for a
 * canvas: one whose pixels are read back should ask for `READ_BACK` then.
 */
export function context2d(canvas: PaintCanvas, settings?: CanvasRenderingContext2DSettings): Paint2D {
  const context = canvas.getContext('2d', settings);
  if (context === null) throw new Error('2D canvas unavailable');
  return context;
}

/**
 * For a canvas whose pixels are read: the browser then keeps it in memory
 * rather than on the graphics device, where every read would wait for the
 * device and copy the whole canvas back.
 */
export const READ_BACK: CanvasRenderingContext2DSettings = { willReadFrequently: true };

export type Rgb = readonly [number, number, number];

export function rgbOfHex(hex: string): Rgb | null {
  const match = /^#([0-9a-f]{6})$/iu.exec(hex);
  if (match?.[1] === undefined) return null;
  const value = Number.parseInt(match[1], 16);
  return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
}

/** Per-channel linear interpolation from `a` toward `b`, rounded. */
export function mix(a: Rgb, b: Rgb, amount: number): Rgb {
  return [Math.round(a[0] + (b[0] - a[0]) * amount), Math.round(a[1] + (b[1] - a[1]) * amount), Math.round(a[2] + (b[2] - a[2]) * amount)];
}

export function cssOf([r, g, b]: Rgb): string {
  return `rgb(${r},${g},${b})`;
}
