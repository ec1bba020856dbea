import { describe, expect, it } from 'vitest';
import { storeyLabel, storeyOfRow, storeyRows } from './storeys';

const floors = [
  { name: '1', y: 0, h: 10 },
  { name: 'Roof', y: 12, h: 4 },
];
const translate = (key: string, p?: Readonly<Record<string, string | number>>): string =>
  key === 'floor.label' ? `Floor ${String(p?.name)}` : key;

describe('storeys', () => {
  it.each([
    [0, 0],
    [9, 0],
    [12, 1],
    [15, 1],
    [11, 0],
    [40, 0],
  ])('row %i is on storey %i', (row, storey) => {
    expect(storeyOfRow({ floors }, row)).toBe(storey);
  });

  it('a map without storeys is one storey of all rows', () => {
    expect(storeyOfRow({}, 7)).toBe(0);
    expect(storeyRows({ h: 20 }, 0)).toEqual([0, 20]);
    expect(storeyRows({ floors: [], h: 20 }, 0)).toEqual([0, 20]);
  });

  it('gives the rows of a storey', () => {
    expect(storeyRows({ floors, h: 16 }, 1)).toEqual([12, 16]);
  });

  it.each([
    ['2', 'Floor 2'],
    ['Roof', 'Roof'],
    ['2a', '2a'],
    ['', ''],
  ])('storey %j is labelled %j', (name, label) => {
    expect(storeyLabel({ name }, translate)).toBe(label);
  });
});
