import { describe, expect, it } from 'vitest';
import { badgeText, clampMinimap, fitMinimap, minimapCell, minimapHeight, savedPosition } from './minimapGeometry';

describe('minimap geometry', () => {
  it.each([
    // click x, y on a 200 × 100 canvas of a 40-cell-wide map showing rows 20..40
    [0, 0, [0, 20]],
    [199.9, 99.9, [39, 39]],
    [100, 50, [20, 30]],
    [-5, 500, [0, 39]],
  ] as const)('a click at (%d, %d) walks to %j', (x, y, cell) => {
    expect(minimapCell(x, y, 200, 100, 40, 20, 40)).toEqual(cell);
  });

  it('is 200 px wide and as high as the shown storey', () => {
    expect(minimapHeight(40, 20)).toBe(100);
    expect(minimapHeight(40, 40)).toBe(200);
    expect(minimapHeight(0, 40)).toBe(0);
  });

  it.each([
    // box, map width, rows shown, size
    ['a wide box: as high as the box', [336, 180], 40, 20, { width: 336, height: 168 }],
    ['a tall box: as wide as the box', [300, 400], 40, 40, { width: 300, height: 300 }],
    ['a narrow map in a wide box', [336, 180], 20, 40, { width: 90, height: 180 }],
    ['no room or no map', [0, 180], 40, 20, { width: 0, height: 0 }],
    ['an empty storey', [336, 180], 40, 0, { width: 0, height: 0 }],
  ] as const)('fitted to a box: %s', (_what, [w, h], mapW, rows, size) => {
    expect(fitMinimap(w, h, mapW, rows)).toEqual(size);
  });

  it.each([
    [
      [-100, -100],
      [8, 8],
    ],
    [
      [5000, 5000],
      [1000 - 200 - 8, 600 - 100 - 8],
    ],
    [
      [300.4, 200.6],
      [300, 201],
    ],
  ] as const)('keeps a drag at %j inside the container at %j', ([x, y], [ex, ey]) => {
    expect(clampMinimap(x, y, 200, 100, 1000, 600)).toEqual({ x: ex, y: ey });
  });

  it.each([
    [
      { x: 10, y: 20 },
      { x: 10, y: 20 },
    ],
    [{ x: '10', y: 20 }, null],
    [{ x: Infinity, y: 0 }, null],
    [null, null],
    ['{"x":1}', null],
  ])('reads the saved %j as %j', (value, expected) => {
    expect(savedPosition(value)).toEqual(expected);
  });

  it.each([
    [0, '0'],
    [99, '99'],
    [100, '99+'],
  ])('shows %i people as %s', (count, text) => {
    expect(badgeText(count)).toBe(text);
  });
});
