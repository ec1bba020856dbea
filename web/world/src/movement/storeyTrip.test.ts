import { describe, expect, it } from 'vitest';
import { WorldMap } from '../map/world';
import { openMap } from '../testing/maps';
import { findStoreyTrip, tripFrame } from './storeyTrip';

// Two storeys of 10 rows; stairs at (2, 2) on storey 0 lead up, stairs at (2, 12) on storey 1 lead down.
const world = new WorldMap(
  openMap(10, 20, {
    floors: [
      { name: '1', y: 0, h: 10 },
      { name: '2', y: 10, h: 10 },
    ],
    props: [
      { t: 'stairs', x: 2, y: 2, level: 1, rot: 0 },
      { t: 'stairs', x: 2, y: 12, level: 0, rot: 1 },
    ],
  }),
);

describe('findStoreyTrip', () => {
  it.each<[string, [number, number], [number, number], boolean]>([
    ['from stairs to stairs', [48, 40], [48, 220], true],
    ['from 12 px beside the stairs', [32 - 12, 40], [48, 220], true],
    ['from 13 px beside the stairs', [32 - 13, 40], [48, 220], false],
    ['to a place without stairs leading back', [48, 40], [140, 300], false],
    ['within one storey', [48, 40], [100, 100], false],
  ])('%s', (_name, from, to, found) => {
    expect(findStoreyTrip(world, from, to, 0) !== null).toBe(found);
  });
});

describe('tripFrame', () => {
  const trip = findStoreyTrip(world, [48, 40], [48, 220], 1000);
  if (!trip) throw new Error('fixture has no trip');

  it.each([
    [1000, { storey: 0, x: 48, y: 40, facing: 3, mapAlpha: 1, done: false }],
    [1225, { storey: 0, x: 48, y: 40 - 6 - 4, facing: 3, mapAlpha: 1, done: false }],
    [1345, { storey: 0, facing: 3, mapAlpha: 0.5 }],
    [1450, { storey: 1, x: 48 + 5, y: 220, facing: 1, mapAlpha: 0 }],
    [1575, { storey: 1, mapAlpha: 0.5 }],
    [1900, { storey: 1, x: 48, y: 220, facing: 1, mapAlpha: 1, done: true }],
  ])('at %i ms', (now, want) => {
    const f = tripFrame(trip, now);
    for (const [k, v] of Object.entries(want)) {
      expect(f[k as keyof typeof f], k).toBeCloseTo(Number(v), 6);
    }
  });

  it('going down sinks instead of rising', () => {
    const down = findStoreyTrip(world, [48, 220], [48, 40], 0);
    if (!down) throw new Error('no trip down');
    expect(tripFrame(down, 449).y).toBeGreaterThan(220);
  });
});
