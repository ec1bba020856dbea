// One canvas reused for every picture that is drawn with room around it and
// then cut to its drawn pixels. A fresh canvas per picture, and reading all
// of it back, cost more than the drawing itself; here the picture is clipped
// to the size it would have had, only the rectangles the drawing reported are
// read back and cleared afterwards, and the canvas keeps its pixels on the
// CPU side for those reads.
import { context2d, type CanvasFactory, type Context2D } from './canvas';
import type { ArtCanvas } from './sceneArt';

/** The union of the rectangles a drawing touched, in the drawing's own (world pixel) coordinates. */
export class DrawnArea {
  x0 = Infinity;
  y0 = Infinity;
  x1 = -Infinity;
  y1 = -Infinity;

  add(x: number, y: number, w: number, h: number): void {
    this.x0 = Math.min(this.x0, x, x + w);
    this.y0 = Math.min(this.y0, y, y + h);
    this.x1 = Math.max(this.x1, x, x + w);
    this.y1 = Math.max(this.y1, y, y + h);
  }
}

/** A picture cut to its drawn pixels, at device pixel (x, y) of the padded drawing. */
export interface CutPicture {
  readonly canvas: ArtCanvas;
  readonly x: number;
  readonly y: number;
}

// Device pixels read around each reported rectangle, for edges that land between pixels.
const EDGE = 1;

export class ScratchCanvas {
  private canvas: ArtCanvas | null = null;
  private ctx: Context2D | null = null;

  constructor(private readonly make: CanvasFactory) {}

  /**
   * Draws a picture of w × h world pixels at `scale` device pixels each and
   * returns it cut to its drawn pixels; null when `paint` gives up (returns
   * false) or draws nothing. `paint` adds every rectangle it draws to `area`.
   */
  cut(w: number, h: number, scale: number, paint: (ctx: Context2D, area: DrawnArea) => boolean): CutPicture | null {
    const width = Math.max(1, Math.ceil(w * scale));
    const height = Math.max(1, Math.ceil(h * scale));
    const ctx = this.context(width, height);
    const area = new DrawnArea();
    ctx.save();
    let drawn: boolean;
    try {
      ctx.beginPath();
      ctx.rect(0, 0, width, height);
      ctx.clip();
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.imageSmoothingEnabled = false;
      drawn = paint(ctx, area);
    } finally {
      ctx.restore();
    }
    if (area.x1 < area.x0 || area.y1 < area.y0) return null;
    const x0 = Math.max(0, Math.floor(area.x0 * scale) - EDGE);
    const y0 = Math.max(0, Math.floor(area.y0 * scale) - EDGE);
    const x1 = Math.min(width, Math.ceil(area.x1 * scale) + EDGE);
    const y1 = Math.min(height, Math.ceil(area.y1 * scale) + EDGE);
    if (x1 <= x0 || y1 <= y0) return null;
    const cut = drawn ? this.crop(x0, y0, x1 - x0, y1 - y0) : null;
    ctx.clearRect(x0, y0, x1 - x0, y1 - y0);
    return cut;
  }

  /** The context of a canvas at least width × height device pixels, transparent everywhere. */
  private context(width: number, height: number): Context2D {
    if (this.canvas && this.ctx && this.canvas.width >= width && this.canvas.height >= height) return this.ctx;
    const canvas = this.make(Math.max(width, this.canvas?.width ?? 0), Math.max(height, this.canvas?.height ?? 0));
    this.canvas = canvas;
    this.ctx = context2d(canvas, { willReadFrequently: true });
    return this.ctx;
  }

  /** The drawn pixels inside the region, copied into a canvas of their own. */
  private crop(left: number, top: number, width: number, height: number): CutPicture | null {
    const { ctx } = this;
    if (!ctx) return null;
    const region = ctx.getImageData(left, top, width, height);
    const bytes = region.data;
    // One word per pixel; a pixel is drawn when any of its bytes is (a transparent pixel is all zero).
    const px = new Uint32Array(bytes.buffer, bytes.byteOffset, width * height);
    const rowDrawn = (y: number): boolean => {
      for (let i = y * width, end = i + width; i < end; i++) if (px[i] !== 0) return true;
      return false;
    };
    let y0 = 0;
    while (y0 < height && !rowDrawn(y0)) y0++;
    if (y0 === height) return null;
    let y1 = height - 1;
    while (y1 > y0 && !rowDrawn(y1)) y1--;
    const colDrawn = (x: number): boolean => {
      for (let y = y0; y <= y1; y++) if (px[y * width + x] !== 0) return true;
      return false;
    };
    let x0 = 0;
    while (!colDrawn(x0)) x0++;
    let x1 = width - 1;
    while (x1 > x0 && !colDrawn(x1)) x1--;
    const w = x1 - x0 + 1;
    const h = y1 - y0 + 1;
    const out = this.make(w, h);
    // The pixels already read are written back; drawing from the scratch
    // canvas instead would copy all of it for every picture.
    context2d(out).putImageData(region, -x0, -y0, x0, y0, w, h);
    return { canvas: out, x: left + x0, y: top + y0 };
  }
}
