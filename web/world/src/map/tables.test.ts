import { describe, expect, it } from 'vitest';
import { PROP_KINDS } from './props';
import { baseModel, makeTables, MODEL_COLOURS, MODEL_TABLES } from './tables';

describe('model size table', () => {
  it.each([
    ['desk', [2, 1]],
    ['desk_large', [3, 1]],
    ['desk_corner', [2, 2]],
    ['desk_shared', [4, 2]],
    ['meeting_table_large', [6, 2]],
    ['reception', [6, 1]],
    ['sofa_three', [3, 1]],
    ['sofa_corner', [3, 2]],
    ['phone_booth', [2, 2]],
    ['rug_large', [4, 3]],
    ['tree', [2, 2]],
    ['umbrella', [3, 3]],
    ['window_panoramic', [2, 1]],
    ['door_double_open', [2, 1]],
    ['office_chair', [1, 1]],
  ])('%s is %j', (model, size) => {
    expect(MODEL_TABLES.sizes.get(model)).toEqual(size);
  });

  it('colour variants and seat-foreground pictures have the size of their base', () => {
    expect(MODEL_COLOURS).toHaveLength(9);
    for (const [id, size] of MODEL_TABLES.sizes) {
      if (!id.includes('__')) continue;
      const base = baseModel(id);
      expect(MODEL_TABLES.sizes.get(base), id).toEqual(size);
      const suffix = id.slice(base.length + 2).split('__');
      for (const part of suffix) expect([...MODEL_COLOURS, 'seatfg'], id).toContain(part);
    }
  });

  it('every model a prop kind draws by default is sized', () => {
    for (const [kind, info] of Object.entries(PROP_KINDS)) {
      if (info.model !== null) expect(MODEL_TABLES.sizes.has(info.model), kind).toBe(true);
    }
  });

  it('every model with a collision box is sized and occupies cells', () => {
    for (const model of MODEL_TABLES.boxes.keys()) {
      const size = MODEL_TABLES.sizes.get(model);
      expect(size, model).toBeDefined();
      expect((size?.[0] ?? 0) * (size?.[1] ?? 0), model).toBeGreaterThan(0);
    }
  });
});

describe('collision box table', () => {
  it('keeps the fountain fixed and the others turning', () => {
    expect(MODEL_TABLES.boxes.get('fountain')).toEqual({ r: [4, 16, 40, 28], fixed: true, rots: null });
    expect(MODEL_TABLES.boxes.get('sofa_two')).toEqual({ r: [0, 0, 32, 4], fixed: false, rots: null });
  });

  it.each([
    ['a grain other than 4', { grain: 8, boxes: {} }],
    ['a box of three numbers', { grain: 4, boxes: { x: { r: [1, 2, 3] } } }],
    ['a rotation outside 0..3', { grain: 4, boxes: { x: { r: [0, 0, 4, 4], rots: [4] } } }],
  ])('rejects %s', (_name, boxes) => {
    expect(() => makeTables({ models: {} }, boxes)).toThrow();
  });
});
