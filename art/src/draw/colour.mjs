// Colours as [r, g, b] and ramps of five tones from one anchor: each step
// darker turns the hue towards blue-violet and saturates it, each step lighter
// warms it towards yellow, so shading never reads as grey mixing.

export function hex(s) {
  const n = parseInt(s.replace('#', ''), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

function toHsl([r, g, b]) {
  r /= 255;
  g /= 255;
  b /= 255;
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const l = (max + min) / 2;
  if (max === min) return [0, 0, l];
  const d = max - min;
  const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
  let h;
  if (max === r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (max === g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  return [h * 60, s, l];
}

function fromHsl([h, s, l]) {
  h = ((h % 360) + 360) % 360;
  const c = (1 - Math.abs(2 * l - 1)) * s;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const m = l - c / 2;
  const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  return [r, g, b].map((v) => Math.max(0, Math.min(255, Math.round((v + m) * 255))));
}

// Moves hue h by up to `amount` degrees towards `target` along the short way.
function towards(h, target, amount) {
  const diff = ((target - h + 540) % 360) - 180;
  return h + Math.sign(diff) * Math.min(Math.abs(diff), amount);
}

export function shift(rgb, steps) {
  const [h, s, l] = toHsl(rgb);
  if (steps < 0) {
    const k = -steps;
    return fromHsl([towards(h, 250, 9 * k), Math.min(1, s * (1 + 0.12 * k) + 0.03 * k), l * Math.pow(0.8, k)]);
  }
  const k = steps;
  return fromHsl([towards(h, 55, 7 * k), s * Math.pow(0.92, k), l + (1 - l) * 0.32 * k]);
}

// Tones: 0 outline (darkest), 1 shadow side, 2 front face, 3 top face, 4 highlight.
export function ramp(anchor, outline = null) {
  const base = typeof anchor === 'string' ? hex(anchor) : anchor;
  const dark = shift(base, -1);
  return [outline ? hex(outline) : shift(base, -2.4), dark, base, shift(base, 1), shift(base, 2)];
}

// A ramp from explicit anchors (light top, front, side) with derived outline
// and highlight, for palettes that name their tones.
export function rampOf(top, front, side, outline) {
  const f = hex(front);
  return [outline ? mixRgb(hex(side), hex(outline), 0.7) : shift(hex(side), -1.3), hex(side), f, hex(top), shift(hex(top), 1)];
}

export function mixRgb(a, b, t) {
  return [0, 1, 2].map((i) => Math.round(a[i] + (b[i] - a[i]) * t));
}
