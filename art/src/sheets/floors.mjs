// Floor tiles: 32 x 32 pictures that repeat across cells. Every feature is a
// function of the pixel's position inside the tile, and seams or grout sit on
// one edge only, so a block of tiles shows one line per cell and no border.
import { Raster } from '../draw/raster.mjs';
import { hex, shift, mixRgb } from '../draw/colour.mjs';
import { noise, nameHash } from '../draw/hash.mjs';

const T = 32;

// Two close tones of a base colour, and a seam tone.
function tones(base) {
  const b = hex(base);
  return { a: b, b: shift(b, -0.25), c: shift(b, 0.3), line: shift(b, -0.5), seam: shift(b, -0.7) };
}

const DESIGNS = {
  planks(r, t, s, o = {}) {
    const board = o.board ?? 8;
    for (let y = 0; y < T; y++) {
      const row = Math.floor(y / board);
      // One joint per board per tile, staggered from board to board.
      const joint = (row * 11 + (s % 5) * 3) % T;
      const tone = noise(row, 0, s) < 0.5 ? t.a : t.b;
      for (let x = 0; x < T; x++) {
        let c = tone;
        if (noise(x >> 3, y, s + 1) < 0.05) c = tone === t.a ? t.b : t.a;
        if (y % board === board - 1) c = t.line;
        // Boards run longer than a cell: only every other one ends in this tile.
        if (row % 2 === 0 && x === joint && y % board !== board - 1) c = t.seam;
        if (row % 2 === 0 && x === (joint + 1) % T && y % board !== board - 1) c = t.c;
        r.set(x, y, c);
      }
    }
  },
  herringbone(r, t) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const k = Math.floor((x + y) / 8) % 2;
        const along = k ? (x - y + 64) % 16 : (x + y) % 8;
        let c = (Math.floor((x - y + 64) / 16) + k) % 2 ? t.a : t.b;
        if (along === 0) c = t.line;
        r.set(x, y, c);
      }
    }
  },
  carpet(r, t, s) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const n = noise(x, y, s);
        r.set(x, y, (x + y) % 2 === 0 && n < 0.35 ? t.b : n > 0.97 ? t.c : t.a);
      }
    }
  },
  tiles(r, t, s, o = {}) {
    const size = o.size ?? 16;
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const cell = Math.floor(x / size) + Math.floor(y / size);
        let c = o.checker && cell % 2 ? t.alt : t.a;
        if (x % size === 1 && y % size > 0) c = mixRgb(c, t.c, 0.5);
        if (x % size === 0 || y % size === 0) c = t.seam;
        r.set(x, y, c);
      }
    }
  },
  concrete(r, t, s, o = {}) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const n = noise(x, y, s);
        let c = n < 0.18 ? t.b : n > 0.92 ? t.c : t.a;
        if (o.joints && (x === 0 || y === 0)) c = t.b;
        r.set(x, y, c);
      }
    }
  },
  grass(r, t, s, o = {}) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const n = noise(x, y, s);
        let c = n < 0.22 ? t.b : n > 0.9 ? t.c : t.a;
        if (noise(x, y >> 1, s + 3) < 0.05) c = t.seam;
        r.set(x, y, c);
      }
    }
    if (o.flowers) {
      const colours = ['#f4f0e0', '#f2c84c', '#e88aa8'];
      for (let k = 0; k < 5; k++) {
        const x = 3 + Math.floor(noise(k, 1, s) * 26);
        const y = 3 + Math.floor(noise(k, 2, s) * 26);
        const c = hex(colours[k % 3]);
        r.set(x, y, c);
        r.set(x + 1, y, shift(c, -1));
        r.set(x, y + 1, t.seam);
      }
    }
  },
  gravel(r, t, s) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const n = noise(x >> 1, y >> 1, s);
        r.set(x, y, n < 0.3 ? t.b : n > 0.75 ? t.c : t.a);
      }
    }
  },
  paving(r, t, s) {
    for (let y = 0; y < T; y++) {
      const row = Math.floor(y / 16);
      for (let x = 0; x < T; x++) {
        const xs = (x + row * 8) % T;
        let c = noise(Math.floor(xs / 16), row, s) < 0.5 ? t.a : t.b;
        if (noise(x, y, s + 2) < 0.06) c = t.c;
        if (y % 16 === 0 || xs % 16 === 0) c = t.seam;
        r.set(x, y, c);
      }
    }
  },
  deck(r, t, s) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        let c = Math.floor(x / 8) % 2 ? t.a : t.b;
        if (noise(x, y >> 2, s) < 0.06) c = t.b;
        if (x % 8 === 7) c = t.seam;
        if ((y === 4 || y === 20) && x % 8 === 3) c = t.seam;
        r.set(x, y, c);
      }
    }
  },
  marble(r, t, s) {
    for (let y = 0; y < T; y++) {
      for (let x = 0; x < T; x++) {
        const vein = Math.abs(((x * 2 + y * 3 + Math.floor(noise(x >> 2, y >> 2, s) * 6)) % 32) - 16) < 1;
        let c = vein ? t.b : t.a;
        if (x === 0 || y === 0) c = t.b;
        r.set(x, y, c);
      }
    }
  },
};

// Name -> [design, base colour, options]. Names shared by several packs are
// drawn in each pack's own colours where the pack defines them.
const BASE_FLOORS = {
  asphalt: ['concrete', '#5e6068'],
  carpet_beige: ['carpet', '#d9c9a8'],
  carpet_blue: ['carpet', '#a9bfd9'],
  carpet_gray: ['carpet', '#b4b6bc'],
  carpet_sage: ['carpet', '#b7c9ad'],
  concrete: ['concrete', '#c4c4bc', { joints: true }],
  decking: ['deck', '#b98a5c'],
  grass: ['grass', '#88b45a'],
  paving: ['paving', '#cfc7b5'],
  tile_light: ['tiles', '#e6e2d6'],
  wood_dark: ['planks', '#9a6a42'],
  wood_light: ['planks', '#e6d4b0'],
  carpet_charcoal: ['carpet', '#5c5f68'],
  carpet_navy: ['carpet', '#4d5f8c'],
  carpet_sand: ['carpet', '#dccba4'],
  carpet_terracotta: ['carpet', '#c98a6a'],
  checker_cream_sage: ['tiles', '#efe6cf', { checker: '#b9caa9' }],
  concrete_polished: ['concrete', '#d2d2cc'],
  deck_wood: ['deck', '#a87a4e'],
  grass_flowers: ['grass', '#88b45a', { flowers: true }],
  gravel: ['gravel', '#bdb3a0'],
  herringbone_oak: ['herringbone', '#c99a62'],
  kitchen_tile: ['tiles', '#dfe6e4', { size: 8 }],
  marble_light: ['marble', '#ece8e2'],
  oak_planks: ['planks', '#c8955e'],
  paving_stone: ['paving', '#b9b2a4'],
  walnut_planks: ['planks', '#7e5538'],
};

const STYLE_FLOORS = {
  lavender: {
    carpet: ['#c9bde3', '#b9d9cf', '#e8c6cc', '#d6d0e6', '#bfc9e6', '#e6dcc6', '#a99bcf', '#cfe3da'],
    floor_desks: ['planks', '#d4cadf'],
    floor_kitchen: ['tiles', '#eef0f2', { size: 8 }],
    floor_lounge: ['carpet', '#d8cce9'],
    floor_main: ['planks', '#d9d0e2'],
    floor_meeting: ['carpet', '#c6d6e8'],
    floor_office: ['carpet', '#ddd3ea'],
    floor_reception: ['tiles', '#f1ecf4', { checker: '#e3dbee' }],
    deck: ['deck', '#d9c4a4'],
    grass: ['grass', '#9ccf8e'],
    grass_flowers: ['grass', '#9ccf8e', { flowers: true }],
    gravel: ['gravel', '#ddd6e2'],
    paving: ['paving', '#e2dce6'],
  },
  oak: {
    carpet: ['#8a4a3a', '#52704c', '#a0703c', '#6e5a8a', '#3f5a6e', '#b48a5a', '#704838', '#5a6e4c'],
    floor_desks: ['planks', '#c8935a'],
    floor_kitchen: ['tiles', '#e8dcc0', { checker: '#a26b3c', size: 8 }],
    floor_lounge: ['carpet', '#7e4a3a'],
    floor_main: ['planks', '#96694a'],
    floor_meeting: ['carpet', '#52704c'],
    floor_office: ['planks', '#a26b3c'],
    floor_reception: ['marble', '#efe4cc'],
    deck: ['deck', '#a26b3c'],
    grass: ['grass', '#84a85a'],
    grass_flowers: ['grass', '#84a85a', { flowers: true }],
    gravel: ['gravel', '#c2b394'],
    paving: ['paving', '#bfae8e'],
  },
  loft: {
    carpet: ['#5c5f63', '#7e3b29', '#85888c', '#3c4a5c', '#9b5c35', '#4a4e55', '#6e5a4a', '#34373c'],
    floor_desks: ['concrete', '#a8aaad', { joints: true }],
    floor_kitchen: ['tiles', '#c9cbce', { size: 8 }],
    floor_lounge: ['planks', '#8a6040', { board: 6 }],
    floor_main: ['concrete', '#aeb0b3'],
    floor_meeting: ['carpet', '#5c5f63'],
    floor_office: ['planks', '#9a7050'],
    floor_reception: ['concrete', '#bcbdbf', { joints: true }],
    deck: ['deck', '#7e5a40'],
    grass: ['grass', '#7ea25a'],
    grass_flowers: ['grass', '#7ea25a', { flowers: true }],
    gravel: ['gravel', '#9a9c9e'],
    paving: ['paving', '#8e9094'],
  },
};

export function floorList(packId) {
  if (packId === 'base') return Object.entries(BASE_FLOORS);
  const f = STYLE_FLOORS[packId];
  const out = f.carpet.map((c, i) => [`carpet_${i + 1}`, ['carpet', c]]);
  for (const name of [
    'deck',
    'floor_desks',
    'floor_kitchen',
    'floor_lounge',
    'floor_main',
    'floor_meeting',
    'floor_office',
    'floor_reception',
    'grass',
    'grass_flowers',
    'gravel',
    'paving',
  ]) {
    out.push([name, f[name]]);
  }
  return out;
}

export function drawFloor(name, [design, base, options = {}]) {
  const r = new Raster(T, T);
  const t = tones(base);
  if (options.checker) t.alt = hex(options.checker);
  DESIGNS[design](r, t, nameHash(name) % 1000, options);
  return r;
}

export function buildFloors(packId) {
  const list = floorList(packId);
  const sheet = new Raster(list.length * T, T);
  const floors = {};
  list.forEach(([name, spec], i) => {
    sheet.blit(drawFloor(name, spec), i * T, 0);
    floors[name] = i;
  });
  return { sheet, floors };
}
