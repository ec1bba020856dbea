import { describe, expect, it } from 'vitest';
import { openMap, room } from '../testing/maps';
import { canLockRoom, knockableRoom, nearestInteractive, ProximityWatch, type NearbyObject } from './access';
import { WorldMap } from './world';

// Room 0 at cells (4..7, 0..3), i.e. x 64..128, y 0..64; room 1 is a private office of member 5.
const world = new WorldMap(
  openMap(20, 10, {
    areas: [room('a', 4, 0, 4, 4), room('b', 12, 0, 4, 4, { access: { mode: 'office', users: [5] } })],
    props: [
      { t: 'note', x: 1, y: 6 },
      { t: 'whiteboard', x: 4, y: 6 },
      { t: 'desk', x: 10, y: 6 },
    ],
  }),
);
const locked = new Set([0, 1]);
const member = { id: 3, admin: false };

describe('knockableRoom', () => {
  it.each([
    ['within 40 pixels of a locked room', 40, 32, -1, member, 0],
    ['exactly 40 pixels away', 24, 32, -1, member, 0],
    ['41 pixels away', 23, 32, -1, member, -1],
    ['inside the room already', 80, 32, 0, member, -1],
    ['as an administrator', 40, 32, -1, { id: 3, admin: true }, -1],
    ['next to the private office of someone else', 180, 32, -1, member, 1],
    ["next to one's own private office", 180, 32, -1, { id: 5, admin: false }, -1],
  ])('%s', (_name, x, y, area, who, want) => {
    expect(knockableRoom(world, x, y, area, locked, who)).toBe(want);
  });

  it('an unlocked room is not knocked on', () => {
    expect(knockableRoom(world, 40, 32, -1, new Set([1]), member)).toBe(-1);
  });
});

describe('canLockRoom', () => {
  it.each([
    ['an ordinary room', room('r', 0, 0, 1, 1), 3, true],
    ["one's own office", room('r', 0, 0, 1, 1, { access: { mode: 'office', users: [3] } }), 3, true],
    ["someone else's office", room('r', 0, 0, 1, 1, { access: { mode: 'office', users: [4] } }), 3, false],
    ['a zone', { ...room('z', 0, 0, 1, 1), kind: 'zone' as const }, 3, false],
  ])('%s', (_name, area, id, want) => {
    expect(canLockRoom(area, id)).toBe(want);
  });
});

describe('nearestInteractive', () => {
  it.each([
    ['standing on the note', 24, 104, 0],
    ['20 pixels below the note', 24, 132, 0],
    ['21 pixels below it', 24, 133, null],
    ['between note and whiteboard, nearer the whiteboard', 60, 104, 1],
    ['beside a desk, which is not interactive', 200, 104, null],
  ])('%s', (_name, x, y, want) => {
    expect(nearestInteractive(world, x, y)?.index ?? null).toBe(want);
  });

  it('gives the prop\'s cell for "use"', () => {
    expect(nearestInteractive(world, 70, 104)?.cell).toEqual({ x: 4, y: 6 });
  });
});

describe('ProximityWatch', () => {
  const setup = (): { watch: ProximityWatch; knocks: number[]; near: (number | null)[] } => {
    const knocks: number[] = [];
    const near: (number | null)[] = [];
    const watch = new ProximityWatch({
      knockable: (r) => knocks.push(r),
      nearby: (o: NearbyObject | null) => near.push(o?.index ?? null),
    });
    return { watch, knocks, near };
  };
  const at = (x: number, y: number) => ({ world, x, y, area: -1, locked, member });

  it('checks for a knock every 300 ms and reports only changes', () => {
    const { watch, knocks } = setup();
    watch.tick(0, at(300, 150));
    watch.tick(10, at(40, 32));
    expect(knocks).toEqual([]);
    watch.tick(299, at(40, 32));
    expect(knocks).toEqual([]);
    watch.tick(300, at(40, 32));
    watch.tick(600, at(40, 32));
    expect(knocks).toEqual([0]);
  });

  it('checks for objects every 150 ms', () => {
    const { watch, near } = setup();
    watch.tick(0, at(300, 150));
    watch.tick(149, at(24, 104));
    expect(near).toEqual([]);
    watch.tick(150, at(24, 104));
    watch.tick(300, at(300, 150));
    expect(near).toEqual([0, null]);
  });
});
