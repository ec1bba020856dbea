// A drawing surface for character pictures. Shapes carry a ramp name and a
// depth; each pixel keeps the nearest shape's ramp and tone, so a near arm
// covers the torso and a far arm hides behind it inside one picture. Every
// shape gets a one-pixel rim in its ramp's darkest tone, or the next-darker
// tone where it lies over the same ramp (an inner edge, not an outline).
// Shading is read off each shape's surface normal with the office's one
// light from the upper left.
import { Raster } from '../draw/raster.mjs';
import { rampColours } from './keys.mjs';

// Towards the light: up and to the left.
const LIGHT = [-0.62, -0.78];

// Ramp names are kept per pixel as small numbers.
const NAMES = [];
const IDS = new Map();
function idOf(name) {
  if (!IDS.has(name)) {
    IDS.set(name, NAMES.length);
    NAMES.push(name);
  }
  return IDS.get(name);
}
const NONE = -1;

export class ShapeCanvas {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.ramp = new Int16Array(width * height).fill(NONE);
    this.tone = new Int8Array(width * height);
    this.depth = new Float32Array(width * height).fill(-Infinity);
    // The box that holds every pixel drawn so far.
    this.box = [width, height, -1, -1];
  }

  grow(x, y) {
    const b = this.box;
    if (x < b[0]) b[0] = x;
    if (y < b[1]) b[1] = y;
    if (x > b[2]) b[2] = x;
    if (y > b[3]) b[3] = y;
  }

  // shape: { box: [x0, y0, x1, y1], inside(x, y), normal(x, y) -> [nx, ny] }
  // style: { ramp, z, tone (fixed tone), rim (default true), shine, soft }
  draw(shape, style) {
    const { z = 0, rim = true } = style;
    const ramp = idOf(style.ramp);
    const [bx0, by0, bx1, by1] = shape.box;
    const x0 = Math.max(0, Math.floor(bx0) - 1);
    const y0 = Math.max(0, Math.floor(by0) - 1);
    const x1 = Math.min(this.width - 1, Math.ceil(bx1) + 1);
    const y1 = Math.min(this.height - 1, Math.ceil(by1) + 1);
    const w = x1 - x0 + 1;
    const mask = new Uint8Array(w * (y1 - y0 + 1));
    for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) if (shape.inside(x + 0.5, y + 0.5)) mask[(y - y0) * w + x - x0] = 1;
    const at = (x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1 && mask[(y - y0) * w + x - x0] === 1;
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const i = y * this.width + x;
        if (at(x, y)) {
          if (z < this.depth[i]) continue;
          this.ramp[i] = ramp;
          this.tone[i] = style.tone ?? shadeTone(shape.normal(x + 0.5, y + 0.5), style);
          this.depth[i] = z;
          this.grow(x, y);
        } else if (rim && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) {
          if (z < this.depth[i]) continue;
          const inner = this.ramp[i] === ramp;
          this.tone[i] = inner ? Math.max(0, Math.min(1, this.tone[i] - 1)) : 0;
          this.ramp[i] = ramp;
          this.depth[i] = z;
          this.grow(x, y);
        }
      }
    }
  }

  // Single pixels (eyes, mouths, seams) at a fixed tone.
  dot(x, y, ramp, tone, z = 10) {
    x = Math.round(x);
    y = Math.round(y);
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const i = y * this.width + x;
    if (z < this.depth[i]) return;
    this.ramp[i] = idOf(ramp);
    this.tone[i] = tone;
    this.depth[i] = z;
    this.grow(x, y);
  }

  // Removes pixels where `keep(x, y, depth)` says no.
  filter(keep) {
    const [x0, y0, x1, y1] = this.box;
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const i = y * this.width + x;
        if (this.ramp[i] !== NONE && !keep(x, y, this.depth[i])) {
          this.ramp[i] = NONE;
          this.depth[i] = -Infinity;
        }
      }
    }
  }

  filled(x, y) {
    return x >= 0 && y >= 0 && x < this.width && y < this.height && this.ramp[y * this.width + x] !== NONE;
  }

  // Whether a pixel was drawn nearer than `depth` (or at all, when none).
  nearer(i, depth) {
    return this.ramp[i] !== NONE && this.depth[i] > depth;
  }

  // Writes the pixels into `out` at (ox, oy) with colours from the ramps.
  // `only(depth)` limits it to some depths (a costume's pieces behind and in
  // front of the person).
  paint(out, ox = 0, oy = 0, ramps = {}, only = null) {
    const colours = [];
    const [x0, y0, x1, y1] = this.box;
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        const i = y * this.width + x;
        const r = this.ramp[i];
        if (r === NONE || (only && !only(this.depth[i]))) continue;
        colours[r] ??= rampColours(NAMES[r], ramps);
        out.set(ox + x, oy + y, colours[r][this.tone[i]]);
      }
    }
  }

  toRaster(ramps = {}) {
    const r = new Raster(this.width, this.height);
    this.paint(r, 0, 0, ramps);
    return r;
  }
}

// `soft` keeps most of a face in its middle tone.
function shadeTone([nx, ny], { shine, soft }) {
  const s = nx * LIGHT[0] + ny * LIGHT[1];
  if (shine && s > 0.82) return 4;
  if (s > (soft ? 0.6 : 0.42)) return 3;
  if (s < (soft ? -0.62 : -0.38)) return 1;
  return 2;
}

// Shapes. Coordinates are pixel positions; a pixel (x, y) is inside when its
// centre is.
export function ellipse(cx, cy, rx, ry) {
  return {
    box: [cx - rx, cy - ry, cx + rx, cy + ry],
    inside: (x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
    normal: (x, y) => [(x - cx) / rx, (y - cy) / ry],
  };
}

// An axis-aligned box [x, y, w, h] with rounded corners of radius r; its
// normal bends like a cylinder standing upright, so the left side catches the
// light and the right side falls into shade.
export function box(x, y, w, h, r = 0) {
  const x1 = x + w;
  const y1 = y + h;
  return {
    box: [x, y, x1, y1],
    inside: (px, py) => {
      if (px < x || px > x1 || py < y || py > y1) return false;
      const dx = Math.max(x + r - px, 0, px - (x1 - r));
      const dy = Math.max(y + r - py, 0, py - (y1 - r));
      return dx * dx + dy * dy <= r * r + 0.01;
    },
    normal: (px, py) => [((px - x) / w) * 2 - 1, py - y < 1.5 ? -0.9 : 0.1],
  };
}

// A thick segment from a to b with round ends (limbs).
export function capsule([ax, ay], [bx, by], r) {
  const dx = bx - ax;
  const dy = by - ay;
  const len2 = dx * dx + dy * dy || 1;
  const near = (x, y) => {
    const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / len2));
    return [x - (ax + t * dx), y - (ay + t * dy)];
  };
  return {
    box: [Math.min(ax, bx) - r, Math.min(ay, by) - r, Math.max(ax, bx) + r, Math.max(ay, by) + r],
    inside: (x, y) => {
      const [ex, ey] = near(x, y);
      return ex * ex + ey * ey <= r * r;
    },
    normal: (x, y) => {
      const [ex, ey] = near(x, y);
      return [ex / r, ey / r];
    },
  };
}

// A polygon (skirts, capes, hoods); normal from the position across its box.
export function polygon(points) {
  const xs = points.map((p) => p[0]);
  const ys = points.map((p) => p[1]);
  const x0 = Math.min(...xs);
  const x1 = Math.max(...xs);
  const y0 = Math.min(...ys);
  return {
    box: [x0, y0, x1, Math.max(...ys)],
    inside: (x, y) => {
      let c = false;
      for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
        const [xi, yi] = points[i];
        const [xj, yj] = points[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) c = !c;
      }
      return c;
    },
    normal: (x, y) => [((x - x0) / (x1 - x0 || 1)) * 2 - 1, y - y0 < 1.5 ? -0.9 : 0.1],
  };
}

// Union and difference of shapes, for hoods with ears or hats with brims.
export function union(...shapes) {
  return {
    box: [0, 1, 2, 3].map((k) => (k < 2 ? Math.min : Math.max)(...shapes.map((s) => s.box[k]))),
    inside: (x, y) => shapes.some((s) => s.inside(x, y)),
    normal: (x, y) => (shapes.find((s) => s.inside(x, y)) ?? shapes[0]).normal(x, y),
  };
}

export function minus(shape, cut) {
  return { box: shape.box, inside: (x, y) => shape.inside(x, y) && !cut.inside(x, y), normal: shape.normal };
}
