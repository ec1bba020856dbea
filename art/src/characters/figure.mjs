// Small drawing helpers shared by the part painters: positions relative to
// the head, mirrored between left and right facings so both sides agree
// pixel for pixel.
import { capsule, union } from './canvas.mjs';

// A pixel at an offset from a point, measured between pixel centres: the
// offset is mirrored for the right facing, so features sit on the side the
// person faces.
export function dotAt(c, [x, y], dx, dy, ramp, tone, z = 10) {
  c.dot(Math.floor(x + dx), Math.floor(y + dy), ramp, tone, z);
}

// Offsets in the facing's direction: forward is -x for left, +x for right.
export function fwd(p, k) {
  return p.d * k;
}

// Limb as two capsules (upper and lower) drawn as one shape, so no seam
// shows at the joint; optionally only part of the way.
export function limb(c, a, b, e, r, style, upTo = 1) {
  const len1 = Math.hypot(b[0] - a[0], b[1] - a[1]);
  const len2 = Math.hypot(e[0] - b[0], e[1] - b[1]);
  const total = len1 + len2 || 1;
  const reach = total * upTo;
  if (reach <= len1) {
    const t = reach / (len1 || 1);
    c.draw(capsule(a, [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t], r), style);
    return;
  }
  const t = Math.min(1, (reach - len1) / (len2 || 1));
  c.draw(union(capsule(a, b, r), capsule(b, [b[0] + (e[0] - b[0]) * t, b[1] + (e[1] - b[1]) * t], r)), style);
}

export const eyeLine = (p) => p.head[1] + 0.5;
