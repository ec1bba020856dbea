import { describe, expect, it } from 'vitest';
import { footprint, solidRect, stairsRails } from './props';
import { makeTables, MODEL_TABLES } from './tables';
import type { PixelRect, PropRecord } from './types';

const prop = (p: Partial<PropRecord>): PropRecord => ({ t: 'item', x: 0, y: 0, ...p });

describe('footprint', () => {
  it.each([
    ['sized model at rotation 0', prop({ t: 'desk', model: 'desk_large' }), [3, 1]],
    ['sized model turned left swaps', prop({ t: 'desk', model: 'desk_large', rot: 1 }), [1, 3]],
    ['sized model turned back keeps', prop({ t: 'desk', model: 'desk_large', rot: 2 }), [3, 1]],
    ['rotation counted modulo 4', prop({ t: 'desk', model: 'desk_large', rot: 7 }), [1, 3]],
    ['negative rotation', prop({ t: 'desk', model: 'desk_large', rot: -1 }), [1, 3]],
    ['colour variant has its own row', prop({ t: 'couch', model: 'sofa_corner__mint', rot: 1 }), [2, 3]],
    ['own w and h without a sized model', prop({ t: 'rug', w: 5, h: 2 }), [5, 2]],
    ['kind default, not turned', prop({ t: 'couch', rot: 1 }), [3, 1]],
    ['model missing from the table falls back to the kind', prop({ t: 'table', model: 'no_such_model' }), [3, 2]],
    ['unknown kind is one cell', { t: 'mystery', x: 0, y: 0 } as unknown as PropRecord, [1, 1]],
  ])('%s', (_name, p, want) => {
    expect(footprint(p)).toEqual(want);
  });
});

describe('solidRect', () => {
  it.each<[string, PropRecord, PixelRect | null]>([
    // Back strip of a sofa turned left lies along the right-hand side of its 1 × 3 footprint.
    ['sofa_three at rotation 1', prop({ t: 'couch', model: 'sofa_three', x: 2, y: 3, rot: 1 }), [32 + 12, 48, 4, 48]],
    ['sofa_three at rotation 0', prop({ t: 'couch', model: 'sofa_three', x: 2, y: 3 }), [32, 48, 48, 4]],
    ['sofa_three at rotation 2 (back at the bottom)', prop({ t: 'couch', model: 'sofa_three', x: 2, y: 3, rot: 2 }), [32, 48 + 12, 48, 4]],
    ['sofa_three at rotation 3 (back on the left)', prop({ t: 'couch', model: 'sofa_three', x: 2, y: 3, rot: 3 }), [32, 48, 4, 48]],
    ['colour variant uses the base box', prop({ t: 'couch', model: 'sofa_three__rose', rot: 1 }), [12, 0, 4, 48]],
    ['pixel offset moves the box', prop({ t: 'plant', model: 'plant_small', x: 1, y: 1, dx: 8, dy: 4 }), [16 + 8 + 4, 16 + 4 + 8, 8, 8]],
    ['solid kind without a box blocks its footprint', prop({ t: 'desk', model: 'desk', x: 1, y: 2, rot: 1 }), [16, 32, 16, 32]],
    ['kind without a model uses its defaults', prop({ t: 'table', x: 0, y: 0 }), [0, 0, 48, 32]],
    ['non-solid kind without a box blocks nothing', prop({ t: 'chair', model: 'office_chair' }), null],
    ['a box makes even a non-solid kind block', prop({ t: 'item', model: 'bush' }), [0, 4, 16, 12]],
  ])('%s', (_name, p, want) => {
    expect(solidRect(p)).toEqual(want);
  });

  it.each([0, 1, 2, 3])('the fountain blocks the same rectangle at rotation %i', (rot) => {
    expect(solidRect(prop({ t: 'item', model: 'fountain', x: 3, y: 1, rot }))).toEqual([48 + 4, 16 + 16, 40, 28]);
  });

  it('a box limited to some rotations leaves the model free at the others', () => {
    const tables = makeTables({ models: { gate_arch: [2, 1] } }, { grain: 4, boxes: { gate_arch: { r: [0, 0, 32, 4], rots: [0, 2] } } });
    const at = (rot: number): PixelRect | null => solidRect(prop({ t: 'item', model: 'gate_arch', rot }), tables);
    expect(at(0)).toEqual([0, 0, 32, 4]);
    expect(at(1)).toBeNull();
    expect(at(2)).toEqual([0, 12, 32, 4]);
    expect(at(3)).toBeNull();
  });

  it('every turned box of the shipped table stays inside the turned footprint', () => {
    for (const [model, box] of MODEL_TABLES.boxes) {
      for (let rot = 0; rot < 4; rot++) {
        const p = prop({ t: 'item', model, rot });
        const [fw, fh] = footprint(p);
        const r = solidRect(p);
        expect(r, `${model} rot ${rot}`).not.toBeNull();
        if (!r) continue;
        const inside = r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= fw * 16 && r[1] + r[3] <= fh * 16;
        expect(inside, `${model} rot ${rot}: ${r.join(',')} in ${fw}x${fh}${box.fixed ? ' (fixed)' : ''}`).toBe(true);
      }
    }
  });
});

describe('stairsRails', () => {
  const stairs = (rot: number): PropRecord => prop({ t: 'stairs', x: 2, y: 2, rot });
  const left: PixelRect = [28, 32, 4, 32];
  const right: PixelRect = [64, 32, 4, 32];
  const top: PixelRect = [32, 28, 32, 4];
  const bottom: PixelRect = [32, 64, 32, 4];
  it.each<[number, PixelRect[]]>([
    [0, [left, right, top]],
    [1, [top, bottom, right]],
    [2, [left, right, bottom]],
    [3, [top, bottom, left]],
  ])('rotation %i leaves one side open', (rot, rails) => {
    expect(stairsRails(stairs(rot))).toEqual(rails);
  });

  it('other kinds have no rails', () => {
    expect(stairsRails(prop({ t: 'desk', model: 'stairs' }))).toEqual([]);
  });
});
