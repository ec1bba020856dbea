// The four packs' materials and forms. A model names ramps by material
// ("wood", "fabric", ...); each pack answers with its own tones, and its form
// settings change the shapes (corner rounding, leg kind, frame weight).
import { ramp, rampOf, hex, mixRgb } from '../draw/colour.mjs';

// The nine furniture colours, each a ramp that replaces "fabric" and "paint".
export const COLOURS = ['navy', 'slate', 'white', 'tangerine', 'cobalt', 'violet', 'rose', 'mint', 'mustard'];
const COLOUR_ANCHORS = {
  navy: '#34497a',
  slate: '#6f7d8c',
  white: '#e6e4dc',
  tangerine: '#e8813a',
  cobalt: '#3d6fd1',
  violet: '#8a5cc4',
  rose: '#e0899a',
  mint: '#7ccfb4',
  mustard: '#d9a93a',
};

// Outline tone pulled towards the pack's outline colour so every model of a
// pack shares a family of darkest tones.
function tuned(anchor, outline) {
  const r = ramp(anchor);
  r[0] = mixRgb(r[0], hex(outline), 0.5);
  return r;
}

function materials(outline, anchors) {
  const out = {};
  for (const [key, value] of Object.entries(anchors)) {
    out[key] = Array.isArray(value) ? rampOf(value[0], value[1], value[2], outline) : tuned(value, outline);
  }
  return out;
}

// Shared materials every pack has in some form.
const COMMON = {
  screen: '#2f3d5c',
  glow: '#8fd3f0',
  paper: '#f4f1e8',
  red: '#d9574a',
  yellow: '#f0c44c',
  green: '#5fb04a',
  blue: '#4f86d6',
  pink: '#e78ab0',
  water: '#7cc6e0',
  soil: '#6b4a33',
  sky: '#bfe3f2',
  light: '#fff1c4',
};

export const PACKS = {
  base: {
    id: 'base',
    outline: '#2e2a3a',
    form: { round: 0, leg: 'block', legW: 4, frame: 4 },
    palette: materials('#2e2a3a', {
      ...COMMON,
      wood: ['#d9a56a', '#c98f55', '#a06a3a'],
      woodDark: ['#a06a3a', '#8a5a30', '#6e4424'],
      fabric: '#5b8fd9',
      paint: '#5b8fd9',
      cushion: '#f0c44c',
      metal: '#9aa3b5',
      steel: '#5f6678',
      glass: '#bfe3f2',
      plant: '#5fb04a',
      leafDark: '#3d8036',
      pot: '#c9664a',
      stone: '#b9b4aa',
      wall: '#efe7d6',
      trim: '#a06a3a',
      white: '#f2efe6',
      brick: '#b45a40',
      grass: '#7fb356',
    }),
  },
  lavender: {
    id: 'lavender',
    outline: '#3a3152',
    form: { round: 3, leg: 'slim', legW: 2, frame: 3 },
    palette: materials('#3a3152', {
      ...COMMON,
      wood: ['#f3e8d8', '#eadbc6', '#c9b393'],
      woodDark: ['#d9c6aa', '#c9b393', '#a88f70'],
      fabric: '#b9a8dc',
      paint: '#b9a8dc',
      cushion: '#a9dccb',
      metal: '#d6d3e2',
      steel: '#8c86a6',
      glass: '#d9eef2',
      plant: '#7cc49a',
      leafDark: '#4f9a7a',
      pot: '#eeb8c1',
      stone: '#dcd6e6',
      wall: '#ece7f4',
      trim: '#8c78c0',
      white: '#f7f4fb',
      brick: '#d99aa6',
      grass: '#9ccf8e',
    }),
  },
  oak: {
    id: 'oak',
    outline: '#33200f',
    form: { round: 0, leg: 'turned', legW: 4, frame: 5 },
    palette: materials('#33200f', {
      ...COMMON,
      wood: ['#d9a86c', '#c8935a', '#a26b3c'],
      woodDark: ['#a26b3c', '#8a5830', '#6f4323'],
      fabric: '#52704c',
      paint: '#52704c',
      cushion: '#f2e7cf',
      metal: '#d9ae55',
      steel: '#a67d2e',
      glass: '#d8e6d0',
      plant: '#5f9a48',
      leafDark: '#3f6e34',
      pot: '#a67d2e',
      stone: '#cbbd9e',
      wall: '#f2e7cf',
      trim: '#6f4323',
      white: '#f2e7cf',
      brick: '#9c5a3a',
      grass: '#84a85a',
    }),
  },
  loft: {
    id: 'loft',
    outline: '#17181b',
    form: { round: 0, leg: 'steel', legW: 2, frame: 2 },
    palette: materials('#17181b', {
      ...COMMON,
      wood: ['#c79a6b', '#b08256', '#8a6040'],
      woodDark: ['#8a6040', '#74502f', '#5a3c24'],
      fabric: '#9b5c35',
      paint: '#85888c',
      cushion: '#c98a5a',
      metal: '#4a4e55',
      steel: '#34373c',
      glass: '#c6dde4',
      plant: '#5c9a52',
      leafDark: '#3c6a3a',
      pot: '#85888c',
      stone: '#aeb0b3',
      wall: '#aeb0b3',
      trim: '#202226',
      white: '#e4e2dc',
      brick: '#a9553c',
      grass: '#7ea25a',
    }),
  },
};

export const STYLE_PACKS = ['lavender', 'oak', 'loft'];

// The palette of a pack with a colour variant applied.
export function paletteFor(pack, colour) {
  if (!colour) return pack.palette;
  const r = tuned(COLOUR_ANCHORS[colour], pack.outline);
  return { ...pack.palette, fabric: r, paint: r };
}
