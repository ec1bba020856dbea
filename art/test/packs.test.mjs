// The packs as the page and the map painter read them: counts and names,
// orientation records that agree with the pixels, seamless floors, and a
// program that gives the same bytes every run.
import { describe, expect, it, beforeAll } from 'vitest';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buildPack, PACK_IDS } from '../src/build.mjs';
import { generate } from '../src/main.mjs';
import { modelSizes, formatSizes } from '../src/sizes.mjs';
import { COLOURS } from '../src/packs/styles.mjs';

const packs = {};
beforeAll(() => {
  for (const id of PACK_IDS) packs[id] = buildPack(id);
}, 120_000);

const STYLE_FLOORS = [
  'carpet_1',
  'carpet_2',
  'carpet_3',
  'carpet_4',
  'carpet_5',
  'carpet_6',
  'carpet_7',
  'carpet_8',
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
];
const BASE_FLOORS = [
  'asphalt',
  'carpet_beige',
  'carpet_blue',
  'carpet_gray',
  'carpet_sage',
  'concrete',
  'decking',
  'grass',
  'paving',
  'tile_light',
  'wood_dark',
  'wood_light',
  'carpet_charcoal',
  'carpet_navy',
  'carpet_sand',
  'carpet_terracotta',
  'checker_cream_sage',
  'concrete_polished',
  'deck_wood',
  'grass_flowers',
  'gravel',
  'herringbone_oak',
  'kitchen_tile',
  'marble_light',
  'oak_planks',
  'paving_stone',
  'walnut_planks',
];
const STYLE_MATERIALS = ['wall_main', 'wall_accent', 'wall_meeting', 'wall_kitchen', 'wall_exterior'];
const BASE_MATERIALS = ['brick_red', 'exterior_stucco', 'plaster_cream', 'plaster_navy', 'plaster_sage', 'wood_panel'];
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
// Members each style-pack category must hold (base ids).
const STYLE_MEMBERS = {
  furniture: [
    'desk',
    'desk_large',
    'desk_corner',
    'desk_shared',
    'standing_desk',
    'meeting_table_small',
    'meeting_table_large',
    'table_round',
    'coffee_table',
    'side_table',
    'reception',
    'kitchen_counter',
    'kitchen_island',
    'bar_table',
    'picnic_table',
  ],
  seating: ['office_chair', 'chair', 'armchair', 'ottoman', 'bar_stool', 'beanbag', 'sofa_two', 'sofa_three', 'sofa_corner', 'bench'],
  storage: [
    'cabinet_small',
    'shelf_low',
    'shelf_tall',
    'bookshelf_wide',
    'sideboard_planter',
    'wardrobe',
    'lockers',
    'coat_rack',
    'whiteboard',
    'flipchart',
    'partition',
    'phone_booth',
    'printer',
    'display_stand',
  ],
  fun: ['ping_pong_table', 'foosball_table', 'arcade_cabinet', 'piano', 'vending_machine', 'jukebox', 'game_console_set', 'bean_bag_group'],
  kitchen: ['coffee_machine', 'water_cooler', 'fridge', 'sink_cabinet', 'trash_bin', 'snack_shelf'],
  plants_lighting: ['plant_small', 'plant_bamboo', 'planter_long', 'floor_lamp', 'sculpture', 'rug_small', 'rug_large', 'rug_round'],
  surface: [
    'setup_dev',
    'setup_dual',
    'setup_gaming',
    'setup_designer',
    'setup_music',
    'setup_laptop',
    'setup_minimal',
    'monitor',
    'monitor_second',
    'laptop',
    'keyboard',
    'mouse',
    'desk_lamp',
    'mug',
  ],
  outdoor: [
    'tree',
    'tree_pine',
    'tree_birch',
    'bush',
    'flowerbed',
    'planter_large',
    'bench_outdoor',
    'table_outdoor',
    'chair_outdoor',
    'umbrella',
    'street_lamp',
    'bin_outdoor',
    'bike_rack',
    'fence',
  ],
  decor: [
    'wall_tv',
    'framed_art_a',
    'framed_art_f',
    'wall_clock',
    'shelf_plants',
    'neon_sign',
    'pinboard',
    'hanging_plant',
    'whiteboard_wall',
    'wall_screen_dashboard',
  ],
};

describe('pack contents', () => {
  it.each([
    ['base', 94, 27, 39, 0],
    ['lavender', 554, 20, 43, 474],
    ['oak', 554, 20, 43, 474],
    ['loft', 554, 20, 43, 474],
  ])('%s has %i models, %i floors, %i wall pieces, %i labelled entries', (id, models, floors, walls, labelled) => {
    const { table } = packs[id];
    expect(Object.keys(table.objects)).toHaveLength(models);
    expect(Object.keys(table.floors)).toHaveLength(floors);
    expect(Object.keys(table.walls)).toHaveLength(walls);
    expect(Object.values(table.catalog).filter((e) => e.label).length).toBe(labelled);
    expect(table.version).toMatch(/^[0-9a-f]{12}$/);
  });

  it('gives each pack its own version', () => {
    expect(new Set(PACK_IDS.map((id) => packs[id].table.version)).size).toBe(4);
  });

  it('draws every base-pack model in all four facings, in the base categories', () => {
    const { table } = packs.base;
    for (const [id, facings] of Object.entries(table.objects))
      expect(Object.keys(facings).sort(), id).toEqual(['back', 'front', 'left', 'right']);
    expect(new Set(Object.values(table.catalog).map((e) => e.category))).toEqual(
      new Set(['furniture', 'decor', 'outdoor', 'architecture', 'equipment', 'kitchen', 'doors']),
    );
    expect(Object.keys(table.floors).sort()).toEqual([...BASE_FLOORS].sort());
    for (const m of BASE_MATERIALS)
      for (const piece of [m, `${m}_end_left`, `${m}_end_right`, `${m}_window`, `cap_${m}`])
        expect(table.walls[piece], piece).toBeDefined();
  });

  it.each(['lavender', 'oak', 'loft'])('%s holds the same names as the others, with colours and seat foregrounds', (id) => {
    const { table } = packs[id];
    expect(Object.keys(table.objects).sort()).toEqual(Object.keys(packs.lavender.table.objects).sort());
    expect(Object.keys(table.floors).sort()).toEqual([...STYLE_FLOORS].sort());
    for (const m of STYLE_MATERIALS)
      for (const piece of [m, `${m}_end_left`, `${m}_end_right`, `${m}_window`, `cap_${m}`])
        expect(table.walls[piece], piece).toBeDefined();
    for (const d of STYLE_DECOR) expect(table.walls[`decor_${d}`], d).toBeDefined();
    for (const [category, members] of Object.entries(STYLE_MEMBERS)) {
      for (const base of members) {
        expect(table.catalog[base]?.category, base).toBe(category);
        if (category !== 'furniture' && category !== 'seating') continue;
        for (const colour of COLOURS) {
          const entry = table.catalog[`${base}__${colour}`];
          expect(entry, `${base}__${colour}`).toMatchObject({ category, base, colour });
          expect(entry.label).toMatch(/^.+ \/ [A-Z][a-z]+$/);
        }
      }
    }
    const foregrounds = Object.keys(table.objects).filter((m) => m.endsWith('__seatfg'));
    expect(foregrounds).toHaveLength(80);
    for (const m of foregrounds) expect(table.catalog[m], m).toBeUndefined();
    expect(table.objects.desk__navy.front.footprint).toEqual([2, 1]);
    expect(table.objects.desk_large.left.footprint).toEqual([1, 3]);
    expect(table.objects.laptop.front.footprint).toEqual([0, 0]);
  });
});

function opaque(sheet, x, y) {
  return sheet.data[(y * sheet.width + x) * 4 + 3] > 0;
}

describe('orientation records', () => {
  it.each(PACK_IDS)('%s: every rectangle lies in the sheet and is the tight box of drawn pixels; floor boxes span footprints', (id) => {
    const { table, sheets } = packs[id];
    const sheet = sheets.objects;
    const faults = [];
    for (const [model, facings] of Object.entries(table.objects)) {
      for (const [facing, rec] of Object.entries(facings)) {
        const where = `${model} ${facing}`;
        const [x, y, w, h] = rec.rect;
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sheet.width || y + h > sheet.height) {
          faults.push(`${where}: rect outside sheet`);
          continue;
        }
        const rowHas = (yy) => Array.from({ length: w }, (_, i) => i).some((i) => opaque(sheet, x + i, yy));
        const colHas = (xx) => Array.from({ length: h }, (_, j) => j).some((j) => opaque(sheet, xx, y + j));
        if (!rowHas(y) || !rowHas(y + h - 1) || !colHas(x) || !colHas(x + w - 1)) faults.push(`${where}: rect not tight on its pixels`);
        const [x0, y0, x1, y1] = rec.floor;
        const [fw, fh] = rec.footprint;
        if (fw > 0 && (x1 - x0 !== fw * 32 || y1 - y0 !== fh * 32))
          faults.push(`${where}: floor box ${rec.floor} for footprint ${rec.footprint}`);
        if (fw === 0 && !(x1 > x0 && y1 > y0)) faults.push(`${where}: empty floor box`);
        if (rec.top) {
          const [tx0, ty0, tx1, ty1] = rec.top;
          if (!(tx0 >= 0 && ty0 >= 0 && tx1 <= w && ty1 <= h && tx1 > tx0 && ty1 > ty0))
            faults.push(`${where}: top ${rec.top} outside picture`);
        }
        if (rec.seat?.fg) {
          const fg = table.objects[rec.seat.fg]?.[facing];
          if (!fg) faults.push(`${where}: foreground ${rec.seat.fg} missing`);
          else if (fg.footprint.join() !== rec.footprint.join()) faults.push(`${where}: foreground footprint differs`);
        }
      }
    }
    expect(faults).toEqual([]);
  });

  it.each(PACK_IDS)('%s: sprites have hard edges (every pixel fully opaque or fully clear)', (id) => {
    const { data } = packs[id].sheets.objects;
    let soft = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0 && data[i] !== 255) soft++;
    expect(soft).toBe(0);
  });

  it.each(PACK_IDS)('%s: a one-cell seat puts its sitting point inside its cell, under the seat picture', (id) => {
    const { table, sheets } = packs[id];
    const faults = [];
    for (const [model, facings] of Object.entries(table.objects)) {
      for (const [facing, rec] of Object.entries(facings)) {
        if (!rec.seat || rec.footprint.join() !== '1,1') continue;
        const x = rec.floor[0] + 16 + rec.seat.offset[0];
        const y = rec.floor[1] + 32 + rec.seat.offset[1];
        const inCell = x >= rec.floor[0] && x < rec.floor[2] && y > rec.floor[1] && y < rec.floor[3];
        const under =
          inCell && Array.from({ length: y }, (_, k) => k).some((k) => opaque(sheets.objects, rec.rect[0] + x, rec.rect[1] + k));
        if (!under) faults.push(`${model} ${facing}: seat point ${x},${y} not under the seat`);
      }
    }
    expect(faults).toEqual([]);
  });

  it('records of different pictures do not overlap in the sheet', () => {
    const { table } = packs.lavender;
    const rects = Object.values(table.objects).flatMap((f) => Object.values(f).map((r) => r.rect));
    rects.sort((a, b) => a[1] - b[1] || a[0] - b[0]);
    let overlaps = 0;
    for (let i = 0; i < rects.length; i++) {
      for (let j = i + 1; j < rects.length && rects[j][1] < rects[i][1] + rects[i][3]; j++) {
        const [ax, ay, aw, ah] = rects[i];
        const [bx, by, bw, bh] = rects[j];
        if (ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah) overlaps++;
      }
    }
    expect(overlaps).toBe(0);
  });

  it('seats a person on the office chair above its cell bottom, and the sofa facing away covers them', () => {
    const { table } = packs.lavender;
    // Raised by the seat height above the seat cell's bottom centre, in every facing.
    for (const facing of ['front', 'left', 'back', 'right']) expect(table.objects.office_chair[facing].seat.offset).toEqual([0, -14]);
    expect(table.objects.sofa_three.back.seat.fg).toBe('sofa_three__seatfg');
    expect(table.objects.sofa_three__navy.back.seat.fg).toBe('sofa_three__navy__seatfg');
    expect(table.objects.chair.front.seat.fg).toBeUndefined();
  });
});

// Mean difference between two pixel columns (or rows) of a tile.
function lineDiff(tile, a, b, vertical) {
  let sum = 0;
  for (let k = 0; k < 32; k++) {
    const p = vertical ? tile.get(a, k) : tile.get(k, a);
    const q = vertical ? tile.get(b, k) : tile.get(k, b);
    sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
  }
  return sum / 32;
}

describe('floor tiles', () => {
  it.each(PACK_IDS)('%s: no tile shows a seam where it meets its neighbour in a 4 x 4 block', (id) => {
    const { table, sheets } = packs[id];
    const faults = [];
    for (const [name, index] of Object.entries(table.floors)) {
      const tile = sheets.floors.crop(index * 32, 0, 32, 32);
      for (const vertical of [true, false]) {
        // The join between tiles (last line to first) must be no harsher
        // than the harshest join inside the tile, give or take the noise.
        let inner = 0;
        for (let k = 0; k < 31; k++) inner = Math.max(inner, lineDiff(tile, k, k + 1, vertical));
        const seam = lineDiff(tile, 31, 0, vertical);
        if (seam > inner * 1.2 + 2)
          faults.push(`${name} ${vertical ? 'left/right' : 'top/bottom'}: ${seam.toFixed(1)} > ${inner.toFixed(1)}`);
      }
      for (let y = 0; y < 32; y++) for (let x = 0; x < 32; x++) if (tile.get(x, y)[3] !== 255) faults.push(`${name}: transparent pixel`);
    }
    expect(faults).toEqual([]);
  });
});

describe('the program', () => {
  it('writes the same bytes on every run and skips work when its sources are unchanged', () => {
    const a = fs.mkdtempSync(path.join(os.tmpdir(), 'art-a-'));
    const b = fs.mkdtempSync(path.join(os.tmpdir(), 'art-b-'));
    try {
      expect(generate(a, { review: false }).skipped).toBe(false);
      expect(generate(b, { review: false }).skipped).toBe(false);
      const files = (dir) =>
        fs
          .readdirSync(dir, { recursive: true })
          .filter((f) => fs.statSync(path.join(dir, f)).isFile())
          .sort();
      expect(files(a)).toEqual(files(b));
      expect(files(a)).toEqual(
        expect.arrayContaining(['models/objects.png', 'models/lavender/objects.png', 'models/loft/walls.png', 'studio-furniture.png']),
      );
      for (const f of files(a)) expect(fs.readFileSync(path.join(a, f)).equals(fs.readFileSync(path.join(b, f))), f).toBe(true);
      expect(generate(a, { review: false }).skipped).toBe(true);
      fs.writeFileSync(path.join(a, 'source-hash'), 'stale');
      expect(generate(a, { review: false }).skipped).toBe(false);
    } finally {
      fs.rmSync(a, { recursive: true, force: true });
      fs.rmSync(b, { recursive: true, force: true });
    }
  }, 120_000);

  it('sizes every model in the world table, which is this output as committed', () => {
    const committed = fs.readFileSync(new URL('../../web/world/data/model-sizes.json', import.meta.url), 'utf8');
    const sizes = modelSizes(packs);
    expect(formatSizes(sizes)).toBe(committed);
    const all = PACK_IDS.flatMap((id) => Object.keys(packs[id].table.objects));
    expect(Object.keys(sizes.models).sort()).toEqual([...new Set(all)].sort());
    expect(sizes.models.desk_large).toEqual([3, 1]);
    expect(sizes.models.armchair__rose__seatfg).toEqual([1, 1]);
  });
});
