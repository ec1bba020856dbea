import { describe, expect, it } from 'vitest';
import type { PropRecord } from '../map/types';
import { WorldMap } from '../map/world';
import { openMap } from '../testing/maps';
import { createEntity } from './entity';
import { SeatIndex, type SeatGeometry } from './seats';
import { blendSeat, updateSitting } from './sitting';

const seatsOf = (props: PropRecord[], geometry?: SeatGeometry): SeatIndex =>
  new SeatIndex(new WorldMap(openMap(12, 12, { props })), geometry);

const chairGeometry = (fg: boolean): SeatGeometry => ({
  seat: (model, facing) =>
    model === 'office_chair' && facing === 'front' ? { offset: [0, -14], ...(fg ? { fg: 'office_chair__seatfg' } : {}) } : null,
});

describe('seats', () => {
  it.each<[string, PropRecord, SeatGeometry | undefined, { x: number; y: number; facing: number; depth: number }]>([
    ['a chair facing the viewer', { t: 'chair', x: 2, y: 2 }, undefined, { x: 40, y: 43, facing: 0, depth: 48.5 }],
    ['a chair turned left', { t: 'chair', x: 2, y: 2, rot: 1 }, undefined, { x: 40, y: 42, facing: 1, depth: 48.5 }],
    ['a chair turned right', { t: 'chair', x: 2, y: 2, rot: 3 }, undefined, { x: 40, y: 42, facing: 2, depth: 48.5 }],
    [
      'a chair facing away, drawn behind its sitter',
      { t: 'chair', x: 2, y: 2, rot: 2 },
      undefined,
      { x: 40, y: 39, facing: 3, depth: 47.5 },
    ],
    ['a chair with a seat record', { t: 'chair', x: 2, y: 2 }, chairGeometry(false), { x: 40, y: 41, facing: 0, depth: 48.5 }],
    ['a chair shifted by dx, dy', { t: 'chair', x: 2, y: 2, dx: 4, dy: 2 }, undefined, { x: 44, y: 45, facing: 0, depth: 50.5 }],
  ])('%s', (_name, prop, geometry, want) => {
    const [seat] = seatsOf([prop], geometry).all;
    expect(seat && { x: seat.x, y: seat.y, facing: seat.facing, depth: seat.depth }).toEqual(want);
  });

  it('a chair facing away keeps its sitter in front when a foreground picture covers them', () => {
    const geometry: SeatGeometry = { seat: (_m, f) => (f === 'back' ? { offset: [0, 0], fg: 'x__seatfg' } : null) };
    expect(seatsOf([{ t: 'chair', x: 2, y: 2, rot: 2 }], geometry).all[0]?.depth).toBe(48.5);
  });

  it('a couch has a seat on every cell', () => {
    const seats = seatsOf([{ t: 'couch', x: 1, y: 5 }]).all;
    expect(seats.map((s) => [s.x, s.y, s.couch])).toEqual([
      [24, 91, true],
      [40, 91, true],
      [56, 91, true],
    ]);
  });

  it.each([
    ['facing a desk', { t: 'chair', x: 2, y: 2 }, true],
    ['facing away from the desk', { t: 'chair', x: 2, y: 2, rot: 2 }, false],
    ['facing a reception desk to the left', { t: 'chair', x: 7, y: 6, rot: 1 }, true],
    ['beside a reception desk, facing the viewer', { t: 'chair', x: 7, y: 6 }, false],
  ] as [string, PropRecord, boolean][])('a chair %s is a work seat: %s', (_name, chair, work) => {
    const seats = seatsOf([chair, { t: 'desk', x: 2, y: 3 }, { t: 'reception_desk', x: 1, y: 6 }]).all;
    expect(seats[0]?.work).toBe(work);
  });

  it('a couch in front of a desk is not a work seat', () => {
    expect(
      seatsOf([
        { t: 'couch', x: 2, y: 2 },
        { t: 'desk', x: 2, y: 3 },
      ]).all[0]?.work,
    ).toBe(false);
  });

  it.each([
    [40, 43, true],
    [47.9, 43, true],
    [48, 43, false],
    [40, 51.9, true],
    [40, 52, false],
    [32.1, 34.1, true],
  ])('looks up the seat at (%d, %d): %s', (x, y, found) => {
    expect(seatsOf([{ t: 'chair', x: 2, y: 2 }]).at(x, y) !== null).toBe(found);
  });

  it('the nearest of two seats wins', () => {
    const seats = seatsOf([{ t: 'couch', model: 'sofa_two', x: 2, y: 2 }]);
    expect(seats.at(49, 43)?.x).toBe(56);
    expect(seats.at(47, 43)?.x).toBe(40);
  });
});

describe('sitting', () => {
  const seats = seatsOf([{ t: 'chair', x: 2, y: 2 }]);

  it.each([
    [100, false],
    [119, false],
    [120, true],
  ])('standing still on a chair for %i ms sits: %s', (ms, seated) => {
    const e = createEntity(1, 40, 43, 0);
    updateSitting(e, seats, 40, 43, 0, 0);
    updateSitting(e, seats, 40, 43, ms, ms / 1000);
    expect(e.seat !== null).toBe(seated);
  });

  it('moving stands up at once and restarts the wait', () => {
    const e = createEntity(1, 40, 43, 0);
    updateSitting(e, seats, 40, 43, 200, 0.2);
    updateSitting(e, seats, 40, 43, 400, 0.2);
    expect(e.sitK).toBeGreaterThan(0.9);
    e.moving = true;
    updateSitting(e, seats, 40, 43, 410, 0.01);
    expect([e.seat, e.sitK]).toEqual([null, 0]);
    e.moving = false;
    updateSitting(e, seats, 40, 43, 500, 0.09);
    expect(e.seat).toBeNull();
  });

  it('blends the drawn point toward the seat', () => {
    const e = createEntity(1, 38, 40, 0);
    updateSitting(e, seats, 38, 40, 200, 0);
    updateSitting(e, seats, 38, 40, 270, 0.07);
    const k = 1 - Math.exp(-1);
    expect(e.sitK).toBeCloseTo(k, 9);
    const [x, y] = blendSeat(e, 38, 40);
    expect(x).toBeCloseTo(38 + 2 * k, 9);
    expect(y).toBeCloseTo(40 + 3 * k, 9);
  });
});
