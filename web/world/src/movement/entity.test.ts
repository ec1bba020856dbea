import { describe, expect, it } from 'vitest';
import { WorldMap } from '../map/world';
import { packMoveBits, unpackMoveBits } from '../protocol/messages';
import { mapFrom } from '../testing/maps';
import { applyWorldMove, createEntity, stepOther } from './entity';
import { hiddenPosition } from './hearing';

const corridor = new WorldMap(mapFrom(['##########', '#........#', '##########']));

describe('movement flags byte', () => {
  it.each([
    [0b0000101, { facing: 1, dx: 0, dy: -1, running: false }],
    [0b1101010, { facing: 2, dx: 1, dy: 1, running: true }],
    [0b0010011, { facing: 3, dx: -1, dy: 0, running: false }],
  ])('unpacks %i', (bits, want) => {
    expect(unpackMoveBits(bits)).toEqual(want);
    expect(packMoveBits(want.facing, want.dx, want.dy, want.running)).toBe(bits);
  });
});

describe('world updates of another person', () => {
  it('a small move is smoothed: the person stays where drawn and glides', () => {
    const e = createEntity(2, 100, 24, 0);
    applyWorldMove(e, 110, 24, packMoveBits(2, 1, 0, false), 10);
    expect([e.tx, e.ox, e.dx, e.dir, e.moving]).toEqual([110, -10, 1, 2, true]);
    expect([e.audioX, e.audioY, e.audioAt]).toEqual([110, 24, 10]);
  });

  it('a jump of more than 24 px is shown as a jump', () => {
    const e = createEntity(2, 100, 24, 0);
    applyWorldMove(e, 125, 24, packMoveBits(0, 1, 0, false), 10);
    expect([e.tx, e.ox, e.oy]).toEqual([125, 0, 0]);
  });

  it('keeps the remaining offset when updates come quickly', () => {
    const e = createEntity(2, 100, 24, 0);
    applyWorldMove(e, 110, 24, packMoveBits(2, 1, 0, false), 10);
    applyWorldMove(e, 115, 24, packMoveBits(2, 1, 0, false), 20);
    // Drawn at 100 all along: 115 - 15.
    expect(e.tx + e.ox).toBe(100);
  });

  it('extrapolates with the collision rule and shrinks the offset', () => {
    const e = createEntity(2, 100, 24, 0);
    applyWorldMove(e, 120, 24, packMoveBits(2, 1, 0, true), 0);
    stepOther(corridor, e, 0.5, 72, 2);
    // 72 px at a run, but the wall at x = 144 stops the body flush.
    expect(e.tx).toBe(139);
    expect(e.ox).toBeCloseTo(-20 * Math.exp(-0.5 / 0.08), 9);
  });

  it('an offset below 0.001 px is cleared', () => {
    const e = createEntity(2, 100, 24, 0);
    e.ox = 0.0011;
    stepOther(corridor, e, 0.016, 72, 2);
    expect(e.ox).toBe(0);
  });
});

describe('hearing positions while hidden', () => {
  const hall = new WorldMap(mapFrom(['#'.repeat(20), '#' + '.'.repeat(18) + '#', '#'.repeat(20)]));
  it.each([
    ['0.5 s after the update', 500, 100 + 36],
    ['capped at 1.25 s', 10000, 100 + 90],
  ])('moves the last update along its direction: %s', (_name, now, x) => {
    const e = createEntity(2, 100, 24, 0);
    applyWorldMove(e, 100, 24, packMoveBits(2, 1, 0, false), 0);
    const [hx, hy] = hiddenPosition(hall, e, now, 72, 2);
    expect(hx).toBeCloseTo(x, 9);
    expect(hy).toBe(24);
  });

  it('stops at walls', () => {
    const e = createEntity(2, 280, 24, 0);
    applyWorldMove(e, 280, 24, packMoveBits(2, 1, 0, false), 0);
    expect(hiddenPosition(hall, e, 1000, 72, 2)).toEqual([299, 24]);
  });
});
