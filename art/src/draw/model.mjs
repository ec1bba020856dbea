// Turns one model description (parts in the model's own frame) into the
// picture for one facing, together with the geometry read off the same
// projection: floor box, tabletop, seat point and the seat-foreground picture.
//
// Frame: u across the front, v from back (0) to front, z up; 32 px per cell.
// Screen: x = world x, y = world y - z. A pixel's nearness to the viewer is
// y + z, which a depth buffer uses to resolve overlaps between parts.
import { Raster } from './raster.mjs';
import { noise } from './hash.mjs';

export const CELL = 32;
export const FACINGS = ['front', 'left', 'back', 'right'];

// Local (u, v) of a model W x D px to world (x, y) for a facing.
export function rotatePoint(facing, u, v, W, D) {
  switch (facing) {
    case 'back':
      return [W - u, D - v];
    case 'left':
      return [D - v, u];
    case 'right':
      return [v, W - u];
    default:
      return [u, v];
  }
}

function rotateRect(facing, u0, v0, u1, v1, W, D) {
  const [ax, ay] = rotatePoint(facing, u0, v0, W, D);
  const [bx, by] = rotatePoint(facing, u1, v1, W, D);
  return [Math.min(ax, bx), Math.min(ay, by), Math.max(ax, bx), Math.max(ay, by)];
}

// Which local face shows as the screen's front face in each facing.
const FRONT_FACE = { front: '+v', back: '-v', left: '+u', right: '-u' };

// Local face rectangle (horizontal span, height span) to world x span.
function faceSpan(facing, face, a, w, part, W, D) {
  const edgeV = face === '+v' ? part.v + part.d : part.v;
  const edgeU = face === '+u' ? part.u + part.w : part.u;
  const [p, q] =
    face === '+v' || face === '-v'
      ? [rotatePoint(facing, a, edgeV, W, D), rotatePoint(facing, a + w, edgeV, W, D)]
      : [rotatePoint(facing, edgeU, a, W, D), rotatePoint(facing, edgeU, a + w, W, D)];
  return [Math.min(p[0], q[0]), Math.max(p[0], q[0])];
}

class Buffers {
  constructor(width, height) {
    this.width = width;
    this.height = height;
    const n = width * height;
    this.depth = new Float32Array(n).fill(-Infinity);
    this.part = new Int16Array(n).fill(-1);
    this.tone = new Int8Array(n);
    this.ramp = new Array(n).fill(null);
    this.face = new Uint8Array(n); // 1 top, 2 front, 3 detail
  }

  put(x, y, depth, part, ramp, tone, face) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const i = y * this.width + x;
    if (depth < this.depth[i]) return;
    this.depth[i] = depth;
    this.part[i] = part;
    this.ramp[i] = ramp;
    this.tone[i] = tone;
    this.face[i] = face;
  }
}

function rampOf(palette, key) {
  const r = palette[key];
  if (!r) throw new Error(`no ramp "${key}" in palette`);
  return r;
}

// Wood grain on large wooden tops: broken lines along the long side.
const GRAINED = new Set(['wood', 'woodDark']);
function grainAt(part, x, y, x0, y0, x1, y1) {
  if (!GRAINED.has(part.ramp) || part.grain === false || (x1 - x0) * (y1 - y0) < 200) return false;
  const alongX = x1 - x0 >= y1 - y0;
  const [a, b] = alongX ? [x - x0, y - y0] : [y - y0, x - x0];
  return b % 5 === 3 && noise(Math.floor(a / 6), b, 11) < 0.45;
}

function drawBox(buf, part, index, ctx) {
  const { facing, W, D, ox, oy, palette } = ctx;
  const [x0, y0, x1, y1] = rotateRect(facing, part.u, part.v, part.u + part.w, part.v + part.d, W, D);
  const z0 = part.z;
  const z1 = part.z + part.h;
  const ramp = rampOf(palette, part.ramp);
  const round = Math.min(part.round ?? 0, Math.floor(Math.min(x1 - x0, y1 - y0) / 3));
  const topTone = part.topTone ?? 3;
  const frontTone = part.frontTone ?? 2;
  // Front face.
  for (let x = x0; x < x1; x++) {
    for (let z = z0; z < z1; z++) {
      const sy = y1 - 1 - z;
      // Rounded boxes: feet rounded off at the bottom corners of the front.
      if (round && z - z0 + Math.min(x - x0, x1 - 1 - x) < Math.floor(round / 2)) continue;
      const side = x === x1 - 1 && x1 - x0 >= 4 && part.h >= 2;
      buf.put(ox + x, oy + sy, y1 + z, index, ramp, side ? 1 : frontTone, 2);
    }
  }
  // Top face.
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      // Rounded boxes: the far corners of the top are cut; the near ones meet
      // the front face, whose sides stay straight.
      if (round && y - y0 + Math.min(x - x0, x1 - 1 - x) < round) continue;
      buf.put(ox + x, oy + y - z1, y + z1 + 0.25, index, ramp, grainAt(part, x, y, x0, y0, x1, y1) ? topTone - 1 : topTone, 1);
    }
  }
  if (part.shine !== false && x1 - x0 >= 6 && y1 - y0 >= 3) {
    const hy = oy + y1 - 1 - z1;
    const hx = ox + x0 + 1 + round;
    buf.put(hx, hy, y1 + z1 + 0.5, index, ramp, 4, 1);
    if (x1 - x0 >= 14) buf.put(hx + 1, hy, y1 + z1 + 0.5, index, ramp, 4, 1);
  }
  for (const det of part.details ?? []) {
    const dr = rampOf(palette, det.ramp ?? part.ramp);
    if (det.on === 'top') {
      const [a0, b0, a1, b1] = rotateRect(facing, det.u, det.v, det.u + det.w, det.v + det.d, W, D);
      for (let y = b0; y < b1; y++) {
        for (let x = a0; x < a1; x++) {
          if (det.dots && (x + y) % 2 === 1) continue;
          buf.put(ox + x, oy + y - z1, y + z1 + 0.6, index, dr, det.tone ?? 2, 3);
        }
      }
    } else if (det.on === FRONT_FACE[facing]) {
      const [a0, a1] = faceSpan(facing, det.on, det.a, det.w, part, W, D);
      for (let x = a0; x < a1; x++) {
        // Face details are placed in heights above the part's own bottom.
        for (let z = z0 + det.z; z < z0 + det.z + det.h; z++) {
          if (det.dots && (x + z) % 2 === 1) continue;
          buf.put(ox + x, oy + y1 - 1 - z, y1 + z + 0.6, index, dr, det.tone ?? 1, 3);
        }
      }
    }
  }
}

function drawCylinder(buf, part, index, ctx) {
  const { facing, W, D, ox, oy, palette } = ctx;
  const [cx, cy] = rotatePoint(facing, part.u, part.v, W, D);
  const r = part.r;
  const z0 = part.z;
  const z1 = part.z + part.h;
  const ramp = rampOf(palette, part.ramp);
  const ri = Math.ceil(r);
  for (let x = Math.floor(cx - ri); x < cx + ri; x++) {
    const dx = x + 0.5 - cx;
    if (Math.abs(dx) > r) continue;
    const half = Math.sqrt(r * r - dx * dx);
    const yf = cy + half;
    const t = dx / r;
    const tone = t > 0.3 ? 1 : r >= 4 && t > -0.62 && t < -0.38 ? 3 : 2;
    for (let z = z0; z < z1; z++) buf.put(ox + x, oy + Math.floor(yf - 0.5 - z), yf + z, index, ramp, tone, 2);
    for (let y = Math.floor(cy - half); y < cy + half; y++) {
      if (Math.abs(y + 0.5 - cy) > half) continue;
      buf.put(ox + x, oy + y - z1, y + z1 + 0.25, index, ramp, part.topTone ?? 3, 1);
    }
  }
}

// A shaded sphere, optionally ragged and speckled like a cluster of leaves.
function drawBall(buf, part, index, ctx) {
  const { facing, W, D, ox, oy, palette, seed } = ctx;
  const [cx, cy] = rotatePoint(facing, part.u, part.v, W, D);
  const scy = cy - part.z;
  const r = part.r;
  const ramp = rampOf(palette, part.ramp);
  const ry = r * (part.squash ?? 1);
  for (let y = Math.floor(scy - ry - 1); y <= scy + ry + 1; y++) {
    for (let x = Math.floor(cx - r - 1); x <= cx + r + 1; x++) {
      const dx = (x + 0.5 - cx) / r;
      const dy = (y + 0.5 - scy) / ry;
      let d2 = dx * dx + dy * dy;
      if (part.leafy) d2 += (noise(x + seed, y, index) - 0.5) * 0.35;
      if (d2 > 1) continue;
      const nz = Math.sqrt(Math.max(0, 1 - dx * dx - dy * dy));
      const lit = -0.55 * dx - 0.6 * dy + 0.58 * nz;
      let tone = lit > 0.78 ? 4 : lit > 0.42 ? 3 : lit > 0.0 ? 2 : 1;
      if (part.leafy) {
        const n = noise(x + seed * 3, y * 2, 7 + index);
        if (n < 0.16 && tone > 1) tone -= 1;
        else if (n > 0.93 && tone < 3) tone += 1;
        if (tone === 4 && noise(x, y, 3) < 0.6) tone = 3;
      }
      buf.put(ox + x, oy + y, cy + part.z + nz * r + (part.lift ?? 0), index, ramp, tone, 1);
    }
  }
}

const DRAW = { box: drawBox, cyl: drawCylinder, ball: drawBall };

// Shades the buffers into a raster: silhouette outline in each part's darkest
// tone, a darker line where a nearer part overlaps a farther one.
function shade(buf, keep) {
  const out = new Raster(buf.width, buf.height);
  const { width, height } = buf;
  const filled = (x, y) => x >= 0 && y >= 0 && x < width && y < height && keep(buf.part[y * width + x]);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const p = buf.part[i];
      if (!keep(p)) continue;
      let tone = buf.tone[i];
      const up = filled(x, y - 1);
      const left = filled(x - 1, y);
      const right = filled(x + 1, y);
      const down = filled(x, y + 1);
      if (!right || !down) tone = 0;
      else if (!up || !left) tone = buf.face[i] === 1 ? Math.min(tone, 1) : 0;
      else {
        for (const j of [i - width, i - 1, i + 1, i + width]) {
          if (buf.part[j] !== p && buf.depth[j] < buf.depth[i] - 3) {
            tone = Math.max(0, Math.min(tone, buf.face[i] === 1 ? 1 : tone) - 1);
            break;
          }
        }
      }
      out.set(x, y, buf.ramp[i][tone]);
    }
  }
  return out;
}

// Renders a model for one facing. Returns the cropped picture, its floor
// box, footprint, optional tabletop and seat, and the foreground picture.
export function renderFacing(model, parts, facing, palette) {
  const [cw, cd] = model.size;
  const item = cw === 0;
  const W = item ? model.item[0] : cw * CELL;
  const D = item ? model.item[1] : cd * CELL;
  const turned = facing === 'left' || facing === 'right';
  const WX = turned ? D : W;
  const WY = turned ? W : D;
  let tall = 0;
  for (const p of parts) tall = Math.max(tall, p.kind === 'ball' ? p.z + p.r * (p.squash ?? 1) + 2 : p.z + p.h);
  const pad = 8;
  const width = WX + pad * 2;
  const height = WY + Math.ceil(tall) + pad * 2;
  const ox = pad;
  const oy = pad + Math.ceil(tall);
  const buf = new Buffers(width, height);
  const ctx = { facing, W, D, ox, oy, palette, seed: model.seed ?? 0 };
  parts.forEach((part, i) => DRAW[part.kind](buf, part, i, ctx));
  const picture = shade(buf, (p) => p >= 0);
  const bounds = picture.bounds();
  if (!bounds) throw new Error(`${model.id} ${facing}: nothing drawn`);
  const [bx, by, bw, bh] = bounds;
  const floor = [ox - bx, oy - by, ox - bx + WX, oy - by + WY];
  const result = {
    picture: picture.crop(bx, by, bw, bh),
    floor,
    footprint: item ? [0, 0] : turned ? [cd, cw] : [cw, cd],
  };
  // The tabletop is the top face of the part marked as the surface.
  const surface = parts.find((p) => p.surface);
  if (surface) {
    const inset = surface.kind === 'cyl' ? surface.r * 0.3 : 0;
    const [u0, v0, u1, v1, zt] =
      surface.kind === 'cyl'
        ? [
            surface.u - surface.r + inset,
            surface.v - surface.r + inset,
            surface.u + surface.r - inset,
            surface.v + surface.r - inset,
            surface.z + surface.h,
          ]
        : [surface.u, surface.v, surface.u + surface.w, surface.v + surface.d, surface.z + surface.h];
    const [a0, b0, a1, b1] = rotateRect(facing, u0, v0, u1, v1, W, D).map(Math.round);
    result.top = [ox - bx + a0, oy - by + b0 - zt, ox - bx + a1, oy - by + b1 - zt].map(Math.round);
  }
  if (model.seat) {
    const [su, sv, sz] = model.seat;
    const [x, y] = rotatePoint(facing, su, sv, W, D);
    // The sitting point stands on the seat cell's bottom line, beside the
    // seat's centre, raised by the seat height: where a seated figure's
    // anchor goes, so sitters sort with the seat cell's row.
    const cellX = Math.floor(Math.min(x, WX - 1) / CELL) * CELL + CELL / 2;
    result.seat = { offset: [Math.round(x - cellX), -Math.round(sz)] };
    // The foreground: the flagged parts standing nearer the viewer than the sitter.
    const fgParts = new Set();
    parts.forEach((part, i) => {
      if (!part.fg) return;
      const far =
        part.kind === 'box'
          ? rotateRect(facing, part.u, part.v, part.u + part.w, part.v + part.d, W, D)[3]
          : rotatePoint(facing, part.u, part.v, W, D)[1];
      if (far > y + 3) fgParts.add(i);
    });
    if (fgParts.size > 0) {
      const fg = shade(buf, (p) => fgParts.has(p));
      const fb = fg.bounds();
      if (fb) {
        result.fg = {
          picture: fg.crop(fb[0], fb[1], fb[2], fb[3]),
          floor: [ox - fb[0], oy - fb[1], ox - fb[0] + WX, oy - fb[1] + WY],
          footprint: result.footprint,
        };
      }
    }
  }
  return result;
}
