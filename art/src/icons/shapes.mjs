// Flat vector shapes in a 48 x 48 box, and the two ways an icon leaves the
// program: as SVG text, and as pixels (4 x 4 samples per pixel, shapes laid
// over each other in order), so a picture written as SVG, PNG or JPEG shows
// the same drawing.
//
// A shape is one of
//   { kind: 'rect', x, y, w, h, r?, fill }       (r: corner radius)
//   { kind: 'circle', cx, cy, r, fill }
//   { kind: 'ring', cx, cy, r, width, stroke }
//   { kind: 'poly', points: [[x, y], ...], fill } (even-odd rule)
//   { kind: 'line', points: [[x, y], ...], width, stroke, closed? }  (round caps and joins)
// with colours as '#rrggbb'.
import { hex } from '../draw/colour.mjs';

export const ICON_SIZE = 48;
const SAMPLES = 4;

// Points of an ellipse (or an arc of it, angles in degrees, 0 = right,
// clockwise on screen), for lines.
export function arcPoints(cx, cy, rx, ry, from = 0, to = 360, steps = 48) {
  const points = [];
  for (let i = 0; i <= steps; i++) {
    const a = ((from + ((to - from) * i) / steps) * Math.PI) / 180;
    points.push([round3(cx + rx * Math.cos(a)), round3(cy + ry * Math.sin(a))]);
  }
  return points;
}

// Coordinates keep three decimals, so the SVG text and the pixels read the same numbers.
const round3 = (v) => Math.round(v * 1000) / 1000;
const num = (v) => String(round3(v));

function segmentDistance(px, py, [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const len = dx * dx + dy * dy;
  const t = len === 0 ? 0 : Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / len));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

function insidePolygon(px, py, points) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > py !== yj > py && px < ((xj - xi) * (py - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function covers(shape, x, y) {
  switch (shape.kind) {
    case 'rect': {
      const r = Math.min(shape.r ?? 0, shape.w / 2, shape.h / 2);
      if (x < shape.x || y < shape.y || x > shape.x + shape.w || y > shape.y + shape.h) return false;
      const qx = Math.max(shape.x + r - x, 0, x - (shape.x + shape.w - r));
      const qy = Math.max(shape.y + r - y, 0, y - (shape.y + shape.h - r));
      return qx * qx + qy * qy <= r * r;
    }
    case 'circle':
      return Math.hypot(x - shape.cx, y - shape.cy) <= shape.r;
    case 'ring':
      return Math.abs(Math.hypot(x - shape.cx, y - shape.cy) - shape.r) <= shape.width / 2;
    case 'poly':
      return insidePolygon(x, y, shape.points);
    case 'line': {
      const p = shape.closed ? [...shape.points, shape.points[0]] : shape.points;
      for (let i = 1; i < p.length; i++) if (segmentDistance(x, y, p[i - 1], p[i]) <= shape.width / 2) return true;
      return p.length === 1 && Math.hypot(x - p[0][0], y - p[0][1]) <= shape.width / 2;
    }
    default:
      throw new Error(`unknown shape kind ${shape.kind}`);
  }
}

// The picture as straight RGBA bytes (ICON_SIZE square); `backdrop` (an
// '#rrggbb') fills what no shape covers, for formats without transparency.
export function rasterise(shapes, backdrop = null) {
  const n = ICON_SIZE;
  const data = new Uint8Array(n * n * 4);
  const colours = shapes.map((s) => hex(s.fill ?? s.stroke));
  const under = backdrop ? hex(backdrop) : null;
  for (let py = 0; py < n; py++) {
    for (let px = 0; px < n; px++) {
      // Premultiplied sums over the pixel's samples.
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const x = px + (sx + 0.5) / SAMPLES;
          const y = py + (sy + 0.5) / SAMPLES;
          let top = -1;
          for (let i = shapes.length - 1; i >= 0; i--) {
            if (covers(shapes[i], x, y)) {
              top = i;
              break;
            }
          }
          const c = top >= 0 ? colours[top] : under;
          if (!c) continue;
          r += c[0];
          g += c[1];
          b += c[2];
          a += 1;
        }
      }
      const o = (py * n + px) * 4;
      if (a === 0) continue;
      data[o] = Math.round(r / a);
      data[o + 1] = Math.round(g / a);
      data[o + 2] = Math.round(b / a);
      data[o + 3] = Math.round((a * 255) / (SAMPLES * SAMPLES));
    }
  }
  return data;
}

function svgShape(s) {
  const pts = (points) => points.map(([x, y]) => `${num(x)},${num(y)}`).join(' ');
  switch (s.kind) {
    case 'rect':
      return `<rect x="${num(s.x)}" y="${num(s.y)}" width="${num(s.w)}" height="${num(s.h)}"${s.r ? ` rx="${num(s.r)}"` : ''} fill="${s.fill}"/>`;
    case 'circle':
      return `<circle cx="${num(s.cx)}" cy="${num(s.cy)}" r="${num(s.r)}" fill="${s.fill}"/>`;
    case 'ring':
      return `<circle cx="${num(s.cx)}" cy="${num(s.cy)}" r="${num(s.r)}" fill="none" stroke="${s.stroke}" stroke-width="${num(s.width)}"/>`;
    case 'poly':
      return `<polygon points="${pts(s.points)}" fill="${s.fill}" fill-rule="evenodd"/>`;
    case 'line':
      return `<${s.closed ? 'polygon' : 'polyline'} points="${pts(s.points)}" fill="none" stroke="${s.stroke}" stroke-width="${num(s.width)}" stroke-linecap="round" stroke-linejoin="round"/>`;
    default:
      throw new Error(`unknown shape kind ${s.kind}`);
  }
}

export function toSvg(shapes) {
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${ICON_SIZE}" height="${ICON_SIZE}" viewBox="0 0 ${ICON_SIZE} ${ICON_SIZE}">`,
    ...shapes.map(svgShape),
    '</svg>',
    '',
  ].join('\n');
}
