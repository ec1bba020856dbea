import { describe, expect, it } from 'vitest';
import type { MapRecord, PropRecord } from '../map/types';
import { WorldMap } from '../map/world';
import { SeatIndex } from '../movement/seats';
import { Catalogue } from './catalogue';
import { tableBands } from './corrections';
import { deskDressing } from './dressing';
import { categoryByName, catalogueList } from './list';
import { isLowProp } from './low';
import { facingOfRot, packForTheme, type OrientationRecord, type PackTable } from './pack';
import { footprintPlacement, pointPlacement, thumbnailScale } from './placement';
import { itemDepth, itemPosition, surfaceRect, surfaceUnder } from './surfaces';

// Records shaped like the "lavender" pack's telling rows.
const desk: OrientationRecord = { rect: [1785, 3065, 63, 53], floor: [-1, 18, 63, 50], footprint: [2, 1], top: [2, 2, 60, 23] };
const chair: OrientationRecord = {
  rect: [1673, 2943, 30, 57],
  floor: [-2, 22, 30, 54],
  footprint: [1, 1],
  seat: { offset: [0, -14], fg: 'office_chair__seatfg' },
};
const laptop: OrientationRecord = { rect: [1029, 3850, 24, 22], floor: [10, 18, 14, 20], footprint: [0, 0] };
const deskLargeLeft: OrientationRecord = { rect: [0, 0, 40, 110], floor: [-4, 14, 28, 110], footprint: [1, 3], top: [0, 0, 30, 80] };

const table: PackTable = {
  objects: {
    desk: { front: desk, back: desk },
    desk_large: { left: deskLargeLeft },
    office_chair: { front: chair, left: chair, right: chair },
    office_chair__seatfg: { front: { rect: [0, 0, 30, 20], floor: [0, 0, 30, 20], footprint: [1, 1] } },
    laptop: { front: laptop },
    mug: { front: laptop },
    shelf_tall: { left: desk },
    plant_large: { front: { rect: [0, 0, 32, 60], floor: [0, 40, 32, 60], footprint: [1, 1] } },
  },
  floors: {},
  walls: {},
  catalog: { desk: { category: 'furniture', placement: 'floor', label: 'Desk', base: 'desk', colour: null } },
  version: 'test',
};
const lavender = new Catalogue('lavender', table);
const oak = new Catalogue('oak', table);

const prop = (p: Partial<PropRecord>): PropRecord => ({ t: 'item', x: 0, y: 0, ...p });
const map = (props: PropRecord[]): MapRecord => ({ w: 10, h: 10, walls: [], props, areas: [], spawn: { x: 0, y: 0 } });

describe('packs and facings', () => {
  it.each([
    ['studio', 'lavender'],
    ['tech', 'lavender'],
    [undefined, 'lavender'],
    ['oak', 'oak'],
    ['loft', 'loft'],
    ['classic', 'base'],
  ] as const)('theme %s uses pack %s', (theme, pack) => {
    expect(packForTheme(theme)).toBe(pack);
  });

  it.each([
    [0, 'front'],
    [1, 'left'],
    [2, 'back'],
    [3, 'right'],
    [5, 'left'],
    [-1, 'right'],
    [undefined, 'front'],
  ] as const)('rot %s faces %s', (rot, facing) => {
    expect(facingOfRot(rot)).toBe(facing);
  });
});

describe('lavender corrections', () => {
  it('a desk is lowered by the computed drop and its tabletop moves with it', () => {
    // join = min(53, 23 + 4) = 27, ground = 50 - 3 = 47, drop = min(6, 47 - 27 - 6) = 6.
    expect(tableBands(desk)).toEqual({ join: 27, ground: 47, drop: 6 });
    expect(lavender.top('desk', 'front')).toEqual([2, 8, 60, 29]);
    expect(oak.top('desk', 'front')).toEqual([2, 2, 60, 23]);
  });

  it.each([
    ['short legs give no drop', { ...desk, floor: [-1, 18, 63, 36] as const }, null],
    ['drop is capped at 6', { ...desk, floor: [-1, 18, 63, 90] as const }, { join: 27, ground: 87, drop: 6 }],
    ['join is capped by the picture height', { ...desk, rect: [0, 0, 63, 20] as const }, { join: 20, ground: 47, drop: 6 }],
    ['a small gap drops less', { ...desk, floor: [-1, 18, 63, 39] as const }, { join: 27, ground: 36, drop: 3 }],
  ])('%s', (_name, record, want) => {
    expect(tableBands(record)).toEqual(want);
  });

  it.each([
    ['front', [0, -14]],
    ['left', [-6, -14]],
    ['right', [6, -14]],
  ] as const)('office chair facing %s sits at %j', (facing, offset) => {
    expect(lavender.seat('office_chair', facing)?.offset).toEqual(offset);
    expect(oak.seat('office_chair', facing)?.offset).toEqual([0, -14]);
  });

  it('seats are answered from the catalogue: a lavender office chair turned left sits 3 pixels left of the cell centre', () => {
    const world = new WorldMap(map([prop({ t: 'chair', model: 'office_chair', x: 2, y: 2, rot: 1 })]));
    const [seat] = new SeatIndex(world, lavender).all;
    // Offset (-6, -14) sheet pixels from the bottom centre of the cell, at half a world pixel each.
    expect(seat).toMatchObject({ x: 2 * 16 + 8 - 3, y: 3 * 16 - 7 });
    expect(new SeatIndex(world, oak).all[0]).toMatchObject({ x: 2 * 16 + 8, y: 3 * 16 - 7 });
  });

  it('a missing model or facing looks up nothing', () => {
    expect(lavender.record('no_such_model', 'front')).toBeNull();
    expect(lavender.record('desk', 'left')).toBeNull();
    expect(lavender.record('constructor', 'front')).toBeNull();
  });
});

describe('placement', () => {
  it('desk_large facing left maps its floor box onto 16 × 48 and is drawn at half size', () => {
    const r = footprintPlacement(deskLargeLeft, 100, 200, 16, 48);
    expect(r).toEqual([100 + 2, 200 - 7, 20, 55]);
  });

  it('the standing form moves a picture whose floor box reaches below it', () => {
    const record: OrientationRecord = { rect: [0, 0, 32, 30], floor: [0, 10, 32, 42], footprint: [1, 1] };
    expect(footprintPlacement(record, 0, 0, 16, 16)).toEqual([0, -5, 16, 15]);
    // (42 - 30) × 16 / 32 = 6 pixels further down.
    expect(footprintPlacement(record, 0, 0, 16, 16, true)).toEqual([0, 1, 16, 15]);
  });

  it.each([
    // 24 × 22 sheet pixels at 0.5.
    ['style pack: half a world pixel per sheet pixel', true, [88, 89, 12, 11]],
    // The floor box is 4 sheet pixels wide, so a 16-pixel hint scales by 4.
    ['base pack: the width hint spans the floor box', false, [46, 12, 96, 88]],
  ] as const)('item at a point, %s', (_name, styled, want) => {
    expect(pointPlacement(laptop, 94, 100, 16, styled)).toEqual(want);
  });

  it.each([
    [20, 10, 56, 2],
    [28, 28, 56, 2],
    [56, 20, 56, 1],
    [100, 50, 56, 0.56],
    [10, 60, 56, 0.9333333333333333],
  ])('thumbnail of %i × %i in %i scales by %f', (w, h, box, want) => {
    expect(thumbnailScale(w, h, box)).toBeCloseTo(want, 12);
  });
});

describe('surfaces and items', () => {
  // A lavender desk at cell (2, 3): s = 32 / 64 = 0.5, picture origin (32.5, 39), top [2, 8, 60, 29].
  const deskProp = prop({ t: 'desk', model: 'desk', x: 2, y: 3 });

  it('the tabletop of a desk in world pixels with its depth key', () => {
    expect(surfaceRect(deskProp, lavender)).toEqual({ rect: [33.5, 43, 29, 10.5], depth: 64 });
  });

  it.each([
    ['items have none', prop({ model: 'laptop' })],
    ['rugs have none', prop({ t: 'rug', model: 'desk' })],
    ['a plant without a tabletop has none', prop({ t: 'plant' })],
    ['a missing model has none', prop({ t: 'desk', model: 'nothing_here' })],
  ])('%s', (_name, p) => {
    expect(surfaceRect(p, lavender)).toBeNull();
  });

  it('a shelf of kind bookshelf without top uses nothing, a desk kind without top the upper half', () => {
    const noTop: PackTable = { ...table, objects: { ...table.objects, desk: { front: { ...desk, top: undefined } } } };
    const c = new Catalogue('oak', noTop);
    expect(surfaceRect(prop({ t: 'desk', model: 'desk' }), c)?.rect).toEqual([0.5, -9, 31.5, 13.25]);
  });

  it('an item with no dx/dy stands at the cell x centre, 13 pixels below the cell top', () => {
    expect(itemPosition(prop({ x: 3, y: 4 }))).toEqual([56, 77]);
    expect(itemPosition(prop({ x: 3, y: 4, dx: 2, dy: 0 }))).toEqual([50, 64]);
  });

  it('two mugs on one desk: the one further down the tabletop draws in front, both in front of the desk', () => {
    const m = map([deskProp, prop({ model: 'mug', x: 2, y: 2, dx: 12, dy: 13 }), prop({ model: 'mug', x: 3, y: 3, dx: 4, dy: 2 })]);
    const back = itemDepth(m, 1, lavender);
    const front = itemDepth(m, 2, lavender);
    expect(surfaceUnder(m, 44, 45, 1, lavender)).toBe(0);
    expect(back).toBeCloseTo(64 + 0.5 + (0.4 * (45 - 43)) / 11.5, 10);
    expect(front).toBeCloseTo(64 + 0.5 + (0.4 * (50 - 43)) / 11.5, 10);
    expect(front).toBeGreaterThan(back);
    expect(back).toBeGreaterThan(64);
  });

  it('an item off every surface keeps its own y as its depth key', () => {
    const m = map([deskProp, prop({ model: 'mug', x: 8, y: 8 })]);
    expect(itemDepth(m, 1, lavender)).toBe(8 * 16 + 13);
  });

  it('the nearer of two overlapping surfaces wins', () => {
    const m = map([deskProp, prop({ t: 'desk', model: 'desk', x: 2, y: 3, dy: 4 })]);
    expect(surfaceUnder(m, 40, 48, -1, lavender)).toBe(1);
    expect(surfaceUnder(m, 40, 48, 1, lavender)).toBe(0);
  });
});

describe('the low rule', () => {
  it.each([
    [prop({ model: 'mug' }), true],
    [prop({ t: 'desk', model: 'desk_large__navy' }), true],
    [prop({ t: 'couch', model: 'sofa_corner' }), true],
    [prop({ t: 'table', model: 'table_round' }), true],
    [prop({ t: 'plant', model: 'plant_large' }), false],
    [prop({ t: 'bookshelf', model: 'shelf_tall' }), false],
    [prop({ t: 'bookshelf', model: 'shelf_low' }), true],
    [prop({ t: 'desk' }), true],
    [prop({ t: 'couch' }), true],
    [prop({ t: 'plant' }), false],
    [prop({ t: 'desk', model: 'whiteboard' }), false],
  ])('%j is low: %s', (p, want) => {
    expect(isLowProp(p)).toBe(want);
  });
});

describe('desk dressing', () => {
  const all = (): boolean => true;
  it.each([
    ['a setup picture alone', { decor: 'setup_dev', monitor: 'dual' }, [['setup_dev', 0.5, 0.9]]],
    [
      'no monitor: plant and books only',
      { decor: 'plant books' },
      [
        ['desk_plant', 0.86, 0.6],
        ['books', 0.14, 0.7],
      ],
    ],
    [
      'sideways desk',
      { rot: 1, monitor: 'laptop', decor: 'plant' },
      [
        ['laptop', 0.5, 0.6],
        ['desk_plant', 0.5, 0.25],
      ],
    ],
    [
      'laptop facing front gets a mug',
      { monitor: 'laptop' },
      [
        ['laptop', 0.5, 0.8],
        ['mug', 0.8, 0.92],
      ],
    ],
    [
      'dual monitors facing back',
      { rot: 2, monitor: 'dual', decor: 'books' },
      [
        ['monitor', 0.38, 0.85],
        ['monitor_second', 0.64, 0.85],
        ['keyboard', 0.5, 0.4],
        ['mouse', 0.66, 0.4],
        ['books', 0.14, 0.7],
      ],
    ],
    [
      'one monitor facing front',
      { monitor: 'one' },
      [
        ['monitor', 0.5, 0.62],
        ['keyboard', 0.5, 0.95],
        ['mouse', 0.66, 0.93],
        ['mug', 0.8, 0.92],
      ],
    ],
  ])('%s', (_name, extra, want) => {
    const got = deskDressing(prop({ t: 'desk', ...extra }), all).map((d) => [d.model, d.u, d.v]);
    expect(got).toEqual(want);
  });

  it('a setup the pack lacks falls back to the ordinary dressing', () => {
    const got = deskDressing(prop({ t: 'desk', decor: 'setup_gaming' }), (m) => m !== 'setup_gaming');
    expect(got).toEqual([]);
  });
});

describe('catalogue list', () => {
  it('lists front-facing models, not seat foregrounds, with derived fields', () => {
    const list = catalogueList(lavender);
    const ids = list.map((e) => e.id);
    expect(ids).not.toContain('office_chair__seatfg');
    expect(ids).not.toContain('desk_large');
    expect(list.find((e) => e.id === 'desk')).toEqual({
      id: 'desk',
      category: 'furniture',
      label: 'Desk',
      base: 'desk',
      colour: null,
      placement: 'floor',
      footprint: [2, 1],
    });
    expect(list.find((e) => e.id === 'laptop')).toMatchObject({ category: 'decor', label: 'laptop', placement: 'surface' });
    expect(list.find((e) => e.id === 'office_chair')).toMatchObject({ category: 'seating', label: 'office chair', placement: 'floor' });
  });

  it.each([
    ['plant_monstera', 'plants'],
    ['tree_pine', 'plants'],
    ['bar_stool', 'seating'],
    ['kitchen_island', 'furniture'],
    ['vending_machine', 'kitchen'],
    ['bike_rack', 'outdoor'],
    // The words are tried in order: "street" contains "tree".
    ['street_lamp', 'plants'],
    ['bench_outdoor', 'seating'],
    ['fountain', 'outdoor'],
    ['wall_clock', 'decor'],
  ])('%s falls in %s by its name', (id, want) => {
    expect(categoryByName(id)).toBe(want);
  });
});
