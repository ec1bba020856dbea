// An RGBA picture of whole pixels. Every drawing call lands on integer pixel
// positions with no blending inside a sprite, so the art stays pixel-exact.
import { PNG } from 'pngjs';

export class Raster {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.data = new Uint8Array(width * height * 4);
  }

  inside(x, y) {
    return x >= 0 && y >= 0 && x < this.width && y < this.height;
  }

  get(x, y) {
    if (!this.inside(x, y)) return null;
    const i = (y * this.width + x) * 4;
    const d = this.data;
    return [d[i], d[i + 1], d[i + 2], d[i + 3]];
  }

  alpha(x, y) {
    return this.inside(x, y) ? this.data[(y * this.width + x) * 4 + 3] : 0;
  }

  // rgba: [r, g, b] or [r, g, b, a]; a below 255 blends over what is there
  // (used only for floor shading and the review sheet, never inside sprites).
  set(x, y, rgba) {
    if (!this.inside(x, y)) return;
    const i = (y * this.width + x) * 4;
    const d = this.data;
    const a = rgba.length > 3 ? rgba[3] : 255;
    if (a >= 255 || d[i + 3] === 0) {
      d[i] = rgba[0];
      d[i + 1] = rgba[1];
      d[i + 2] = rgba[2];
      d[i + 3] = a;
      return;
    }
    const t = a / 255;
    d[i] = Math.round(d[i] + (rgba[0] - d[i]) * t);
    d[i + 1] = Math.round(d[i + 1] + (rgba[1] - d[i + 1]) * t);
    d[i + 2] = Math.round(d[i + 2] + (rgba[2] - d[i + 2]) * t);
  }

  fillRect(x, y, w, h, rgba) {
    for (let yy = Math.max(0, y); yy < Math.min(this.height, y + h); yy++) {
      for (let xx = Math.max(0, x); xx < Math.min(this.width, x + w); xx++) this.set(xx, yy, rgba);
    }
  }

  strokeRect(x, y, w, h, rgba) {
    this.fillRect(x, y, w, 1, rgba);
    this.fillRect(x, y + h - 1, w, 1, rgba);
    this.fillRect(x, y, 1, h, rgba);
    this.fillRect(x + w - 1, y, 1, h, rgba);
  }

  // Copies src's region [sx, sy, w, h] to (dx, dy), scaled by a whole factor;
  // transparent source pixels leave the destination as it is.
  blit(src, dx, dy, sx = 0, sy = 0, w = src.width, h = src.height, scale = 1) {
    const s = src.data;
    const d = this.data;
    for (let y = 0; y < h; y++) {
      const syy = sy + y;
      if (syy < 0 || syy >= src.height) continue;
      for (let x = 0; x < w; x++) {
        const sxx = sx + x;
        if (sxx < 0 || sxx >= src.width) continue;
        const i = (syy * src.width + sxx) * 4;
        const a = s[i + 3];
        if (a === 0) continue;
        for (let j = 0; j < scale; j++) {
          const ty = dy + y * scale + j;
          if (ty < 0 || ty >= this.height) continue;
          for (let k = 0; k < scale; k++) {
            const tx = dx + x * scale + k;
            if (tx < 0 || tx >= this.width) continue;
            const o = (ty * this.width + tx) * 4;
            if (a === 255 || d[o + 3] === 0) {
              d[o] = s[i];
              d[o + 1] = s[i + 1];
              d[o + 2] = s[i + 2];
              d[o + 3] = a;
            } else this.set(tx, ty, [s[i], s[i + 1], s[i + 2], a]);
          }
        }
      }
    }
  }

  // The smallest rectangle holding every non-transparent pixel, or null.
  bounds() {
    let x0 = this.width;
    let y0 = this.height;
    let x1 = -1;
    let y1 = -1;
    for (let y = 0; y < this.height; y++) {
      for (let x = 0; x < this.width; x++) {
        if (this.data[(y * this.width + x) * 4 + 3] === 0) continue;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
    return x1 < 0 ? null : [x0, y0, x1 - x0 + 1, y1 - y0 + 1];
  }

  crop(x, y, w, h) {
    const out = new Raster(w, h);
    out.blit(this, 0, 0, x, y, w, h);
    return out;
  }

  // PNG bytes with no metadata chunks, so equal pixels give equal files.
  // filterType -1 lets the writer choose per row (smallest, slowest); large
  // sparse sheets pass one fixed filter.
  toPng(deflateLevel = 9, filterType = -1) {
    const png = new PNG({ width: this.width, height: this.height });
    png.data = Buffer.from(this.data.buffer, this.data.byteOffset, this.data.byteLength);
    return PNG.sync.write(png, { colorType: 6, deflateLevel, filterType });
  }

  static fromPng(bytes) {
    const png = PNG.sync.read(bytes);
    const out = new Raster(png.width, png.height);
    out.data.set(png.data);
    return out;
  }
}
