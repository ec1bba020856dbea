// Wall pieces. A face is one cell wide and two tall (64 x 128 sheet pixels,
// drawn in 2 x 2 blocks so its pixels match the objects' density); ends are
// the wall's cut edge, a cap is the wall seen from above, and decorations are
// the wall-hung models drawn at twice their size.
import { Raster } from '../draw/raster.mjs';
import { hex, shift, mixRgb } from '../draw/colour.mjs';
import { noise, nameHash } from '../draw/hash.mjs';
import { renderFacing } from '../draw/model.mjs';
import { MODELS } from '../catalogue.mjs';
import { packSheet } from './shelfPack.mjs';

const W = 32; // logical pixels across a face
const H = 64; // logical pixels up a face
const END = 6; // logical width of an end piece
const CAP_BAND = 4; // the lighter top band of a face

// Material: body texture, base colour, trim colour.
const STYLE_MATERIALS = {
  lavender: {
    wall_main: ['plaster', '#ece7f4'],
    wall_accent: ['plaster', '#d9cfee'],
    wall_meeting: ['panel', '#cfe3dc'],
    wall_kitchen: ['tiles', '#f4e4e8'],
    wall_exterior: ['brick', '#d6c6dc'],
  },
  oak: {
    wall_main: ['panel', '#e9dcc0'],
    wall_accent: ['plaster', '#d8c8a0'],
    wall_meeting: ['panel', '#a26b3c'],
    wall_kitchen: ['tiles', '#f2e7cf'],
    wall_exterior: ['brick', '#9c5a3a'],
  },
  loft: {
    wall_main: ['concrete', '#aeb0b3'],
    wall_accent: ['brick', '#a9553c'],
    wall_meeting: ['concrete', '#85888c'],
    wall_kitchen: ['tiles', '#dcdcd8'],
    wall_exterior: ['brick', '#7e3b29'],
  },
};
const BASE_MATERIALS = {
  brick_red: ['brick', '#b45a40'],
  exterior_stucco: ['concrete', '#e4dccb'],
  plaster_cream: ['plaster', '#efe7d6'],
  plaster_navy: ['plaster', '#5a6a96'],
  plaster_sage: ['plaster', '#b9c9ad'],
  wood_panel: ['panel', '#b07a48'],
};
const TRIM = { base: '#a06a3a', lavender: '#8c78c0', oak: '#6f4323', loft: '#202226' };
const OUTLINE = { base: '#2e2a3a', lavender: '#3a3152', oak: '#33200f', loft: '#17181b' };
const STYLE_DECOR = [
  'framed_art_a',
  'framed_art_b',
  'framed_art_c',
  'framed_art_d',
  'framed_art_e',
  'framed_art_f',
  'hanging_plant',
  'neon_sign',
  'pinboard',
  'shelf_plants',
  'wall_clock',
  'wall_screen_dashboard',
  'wall_tv',
  'whiteboard_wall',
  'window_plant_shelf',
];
const BASE_DECOR = ['framed_art_a', 'pinboard', 'shelf_plants', 'wall_clock', 'wall_tv', 'whiteboard_wall'];

function body(r, [texture, base], seed) {
  const a = hex(base);
  const b = shift(a, -0.3);
  const c = shift(a, 0.3);
  const seam = shift(a, -0.9);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      let col = a;
      const n = noise(x, y, seed);
      if (texture === 'plaster') col = (x + y) % 2 === 0 && n < 0.12 ? b : a;
      else if (texture === 'concrete') {
        col = n < 0.2 ? b : n > 0.94 ? c : a;
        if (y % 24 === 23) col = b;
        if ((x === 6 || x === 26) && y % 24 === 12) col = seam;
      } else if (texture === 'panel') {
        col = x % 8 === 7 ? seam : x % 8 === 0 ? c : a;
        if (y === 40) col = seam;
        if (y === 41) col = c;
      } else if (texture === 'tiles') {
        col = x % 8 === 0 || y % 6 === 0 ? b : a;
      } else if (texture === 'brick') {
        const row = Math.floor(y / 4);
        const off = row % 2 ? 4 : 0;
        col = y % 4 === 3 || (x + off) % 8 === 7 ? seam : noise(Math.floor((x + off) / 8), row, seed) < 0.4 ? b : a;
      }
      r.set(x, y, col);
    }
  }
}

function face(material, trim, outline, seed, window) {
  const r = new Raster(W, H);
  body(r, material, seed);
  const a = hex(material[1]);
  // The top cap band, lighter, with its edge.
  r.fillRect(0, 0, W, CAP_BAND, shift(a, 1));
  r.fillRect(0, 0, W, 1, mixRgb(shift(a, -1.5), hex(outline), 0.5));
  r.fillRect(0, CAP_BAND, W, 1, shift(a, -0.6));
  // Skirting board.
  const t = hex(trim);
  r.fillRect(0, H - 5, W, 4, shift(t, 0.4));
  r.fillRect(0, H - 5, W, 1, shift(t, 1.2));
  r.fillRect(0, H - 1, W, 1, shift(t, -1));
  if (window) {
    const x0 = 5;
    const y0 = 14;
    const w = 22;
    const h = 30;
    const sky = hex('#bfe3f2');
    const skyHigh = hex('#e6f5fb');
    r.fillRect(x0 - 2, y0 - 2, w + 4, h + 4, shift(t, 0.3));
    r.fillRect(x0 - 2, y0 + h + 1, w + 4, 2, shift(t, 1));
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        // A pale sky gradient, dithered between two tones.
        const k = y / h;
        r.set(x0 + x, y0 + y, k > 0.55 || (k > 0.3 && (x + y) % 2 === 0) ? sky : skyHigh);
      }
    }
    r.fillRect(x0 + w / 2 - 1, y0, 2, h, shift(t, 0.3));
    r.fillRect(x0, y0 + 12, w, 1, shift(t, 0.3));
    r.set(x0 + 2, y0 + 2, [255, 255, 255]);
    r.set(x0 + 3, y0 + 2, [255, 255, 255]);
    r.set(x0 + 2, y0 + 3, [255, 255, 255]);
  }
  return r;
}

// The cut end of a wall: its thickness seen from the side, lit on the left.
function end(material, outline, left) {
  const r = new Raster(END, H);
  const a = hex(material[1]);
  const o = mixRgb(shift(a, -1.8), hex(outline), 0.5);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < END; x++) r.set(x, y, y < CAP_BAND ? shift(a, 1) : left ? shift(a, 0.5) : shift(a, -0.7));
  }
  r.fillRect(left ? 0 : END - 1, 0, 1, H, o);
  r.fillRect(0, 0, END, 1, o);
  r.fillRect(0, H - 1, END, 1, o);
  return r;
}

function cap(material, outline) {
  const r = new Raster(W, W);
  const a = hex(material[1]);
  const top = shift(a, 1);
  for (let y = 0; y < W; y++) for (let x = 0; x < W; x++) r.set(x, y, (x + y) % 7 === 0 && noise(x, y, 5) < 0.3 ? shift(a, 0.5) : top);
  const o = mixRgb(shift(a, -1.5), hex(outline), 0.5);
  r.fillRect(0, 0, 1, W, shift(a, 0.5));
  r.fillRect(W - 1, 0, 1, W, o);
  return r;
}

function glass(outline, trim) {
  const r = new Raster(W, H);
  const g = hex('#cfe8ee');
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) r.set(x, y, [...((x + y) % 9 < 2 ? shift(g, 0.8) : g), 150]);
  const t = hex(trim);
  r.fillRect(0, 0, W, 3, t);
  r.fillRect(0, H - 3, W, 3, t);
  r.fillRect(0, 0, W, 1, mixRgb(t, hex(outline), 0.5));
  return r;
}

function glassEnd(trim, left) {
  const r = new Raster(END, H);
  const t = hex(trim);
  r.fillRect(0, 0, END, H, t);
  r.fillRect(left ? 0 : END - 1, 0, 1, H, shift(t, -1));
  r.fillRect(left ? 1 : 0, 0, 1, H, shift(t, 0.8));
  return r;
}

// A window sill with pots, for the window_plant_shelf decoration.
function plantShelf(pack) {
  const r = new Raster(W, 16);
  const wood = hex(pack.id === 'loft' ? '#34373c' : '#a06a3a');
  r.fillRect(0, 10, W, 3, wood);
  r.fillRect(0, 10, W, 1, shift(wood, 1));
  for (const [x, c] of [
    [4, '#5fb04a'],
    [14, '#3d8036'],
    [24, '#7cc49a'],
  ]) {
    r.fillRect(x, 6, 5, 4, hex('#c9664a'));
    r.fillRect(x - 1, 1, 7, 5, hex(c));
    r.set(x, 2, shift(hex(c), 1));
  }
  return r;
}

function scale2(r) {
  const out = new Raster(r.width * 2, r.height * 2);
  out.blit(r, 0, 0, 0, 0, r.width, r.height, 2);
  return out;
}

export function wallPieceNames(packId) {
  const materials = Object.keys(packId === 'base' ? BASE_MATERIALS : STYLE_MATERIALS[packId]);
  const decor = packId === 'base' ? BASE_DECOR : STYLE_DECOR;
  return [
    ...materials.flatMap((m) => [m, `${m}_end_left`, `${m}_end_right`, `${m}_window`, `cap_${m}`]),
    'glass_partition',
    'glass_partition_end_left',
    'glass_partition_end_right',
    ...decor.map((d) => `decor_${d}`),
  ];
}

export function buildWalls(pack, palette) {
  const materials = pack.id === 'base' ? BASE_MATERIALS : STYLE_MATERIALS[pack.id];
  const trim = TRIM[pack.id];
  const outline = OUTLINE[pack.id];
  const pieces = [];
  for (const [name, material] of Object.entries(materials)) {
    const seed = nameHash(name) % 1000;
    pieces.push([name, face(material, trim, outline, seed, false)]);
    pieces.push([`${name}_end_left`, end(material, outline, true)]);
    pieces.push([`${name}_end_right`, end(material, outline, false)]);
    pieces.push([`${name}_window`, face(material, trim, outline, seed, true)]);
    pieces.push([`cap_${name}`, cap(material, outline)]);
  }
  pieces.push(['glass_partition', glass(outline, trim)]);
  pieces.push(['glass_partition_end_left', glassEnd(trim, true)]);
  pieces.push(['glass_partition_end_right', glassEnd(trim, false)]);
  for (const d of pack.id === 'base' ? BASE_DECOR : STYLE_DECOR) {
    const picture =
      d === 'window_plant_shelf'
        ? plantShelf(pack)
        : renderFacing({ ...MODELS[d], id: d }, MODELS[d].parts({ form: pack.form }), 'front', palette).picture;
    pieces.push([`decor_${d}`, picture]);
  }
  const pictures = pieces.map(([, p]) => scale2(p));
  const { sheet, rects } = packSheet(pictures, 1024);
  const walls = {};
  pieces.forEach(([name], i) => {
    walls[name] = rects[i];
  });
  return { sheet, walls };
}
