import { describe, expect, it } from 'vitest';
import { openMap } from '../testing/maps';
import { serializeMap, snapProp } from './edit';
import type { PropKind, PropRecord } from './types';

describe('snapProp', () => {
  it.each<[PropKind, number, number, Record<string, number>]>([
    ['desk', 13, 2, { x: 1, y: 0 }],
    ['desk', 11, 18, { x: 0, dx: 8, y: 1 }],
    ['desk', 12, 4, { x: 1, y: 0, dy: 8 }],
    ['desk', -20, -3, { x: 0, y: 0 }],
    ['stairs', 23, 8, { x: 1, y: 1 }],
    ['stairs', 11, 0, { x: 1, y: 0 }],
    ['item', 7, 7, { x: 0, y: 0 }],
    ['gate', 40, 56, { x: 3, y: 4 }],
  ])('a %s dropped at (%d, %d)', (t, px, py, want) => {
    const start: PropRecord = { t, x: 9, y: 9, dx: 3, dy: 3 };
    const snapped = snapProp(start, px, py);
    const { x, y, dx, dy } = snapped;
    expect({ x, y, ...(dx === undefined ? {} : { dx }), ...(dy === undefined ? {} : { dy }) }).toEqual(want);
  });
});

describe('serializeMap', () => {
  it('keeps exactly the saved fields and drops derived ones', () => {
    const map = { ...openMap(2, 1), version: 'v3', theme: 'oak' as const, tile: 16, solid: ['00'], boxes: [] };
    const saved = serializeMap(map);
    expect(Object.keys(saved).sort()).toEqual(['areas', 'h', 'props', 'spawn', 'theme', 'version', 'w', 'walls']);
    expect(saved.version).toBe('v3');
  });
});
