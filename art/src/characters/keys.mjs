// Colours of the character art. Constructor part pictures are drawn only in
// three key ramps (five shades, darkest first), which the page replaces with
// the chosen palette per layer, plus a few fixed colours that never recolour
// (eye whites, blush, lens glint). Outlines are the darkest key shade, so they
// follow the chosen colour like every other shade of the part.
import { hex, ramp, mixRgb } from '../draw/colour.mjs';

export const KEY_RAMPS = {
  primary: [0x3c0000, 0x6e0000, 0xa00000, 0xd20000, 0xfa0000].map(toRgb),
  secondary: [0x003c00, 0x006e00, 0x00a000, 0x00d200, 0x00fa00].map(toRgb),
  skin: [0x00003c, 0x00006e, 0x0000a0, 0x0000d2, 0x0000fa].map(toRgb),
};

export const FIXED_COLOURS = {
  white: hex('#f4f2f8'),
  blush: hex('#f29a9a'),
  glint: hex('#e8f4ff'),
};

function toRgb(n) {
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

export function toHex([r, g, b]) {
  return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
}

// A named ramp for drawing: one handed in by the caller (a recoloured key
// ramp or a costume's own), else a key ramp or a fixed colour (one shade).
export function rampColours(name, extra = {}) {
  if (extra[name]) return extra[name];
  if (KEY_RAMPS[name]) return KEY_RAMPS[name];
  if (FIXED_COLOURS[name]) return Array(5).fill(FIXED_COLOURS[name]);
  throw new Error(`unknown ramp ${name}`);
}

// The palettes of each colour kind, five shades from dark to light, built with
// the same hue-shifting ramps as the furniture. The first entries of skin,
// hair and cloth are the basic avatar colours, so a basic index and a
// constructor index mean the same colour.
const SKIN = ['#f8d8b8', '#ecc09a', '#d09868', '#a87048', '#7c4e30', '#523222', '#f0c8a8', '#8c5c3c'];
const HAIR = ['#3c2e48', '#5a3a28', '#8a5a30', '#e0b040', '#c04830', '#9a9aa8', '#3868b8', '#b04ca8', '#1e1c24', '#f0e0b0'];
const EYES = ['#4a3428', '#3a6ab0', '#4a8a48', '#7a5a30', '#606878', '#8a4aa8'];
const CLOTH = [
  '#e05048',
  '#f0a038',
  '#f0d848',
  '#58c068',
  '#38c0b0',
  '#4890e0',
  '#8860d0',
  '#f0f0f4',
  '#38405c',
  '#4a5a7a',
  '#7a5232',
  '#3d5a3d',
  '#5a3a5a',
  '#8a8a98',
  '#b08a5a',
  '#26262e',
];

// The darkest shade is the outline: the shadow tone pulled halfway to the
// office's outline ink, so skin and warm cloth do not outline in red; a
// shadow already darker than the ink is simply darkened.
const INK = hex('#2e2a3a');
const sum = ([r, g, b]) => r + g + b;

// Five shades around one colour (the colour itself is the middle shade).
export function shades(anchor) {
  const r = ramp(anchor);
  const inked = mixRgb(r[1], INK, 0.55);
  return [sum(inked) < sum(r[1]) ? inked : mixRgb(r[1], [0, 0, 0], 0.4), r[1], r[2], r[3], r[4]];
}

function palette(anchors) {
  return anchors.map(shades);
}

export const PALETTES = {
  skin: palette(SKIN),
  hair: palette(HAIR),
  eyes: palette(EYES),
  cloth: palette(CLOTH),
};

export function paletteHex() {
  return Object.fromEntries(Object.entries(PALETTES).map(([kind, list]) => [kind, list.map((p) => p.map(toHex))]));
}
