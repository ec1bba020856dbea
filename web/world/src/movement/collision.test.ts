import { describe, expect, it } from 'vitest';
import { WorldMap } from '../map/world';
import { blankEdges, mapFrom, openMap, room, setEdge } from '../testing/maps';
import { canStand, moveBody, type AccessRule } from './collision';

// A 6 × 6 room with a wall on every side.
const boxed = new WorldMap(mapFrom(['######', '#....#', '#....#', '#....#', '#....#', '######']));

describe('moveBody', () => {
  it('walking into a wall stops flush against the last 4-pixel line before it', () => {
    const [x, y] = moveBody(boxed, 40, 40, 1, 0, 100);
    // The wall starts at x = 80; the body's right edge rests on it.
    expect(x).toBe(75);
    expect(y).toBe(40);
    expect(canStand(boxed, x + 0.5, y)).toBe(false);
  });

  it('walking left into a wall stops flush on its right', () => {
    expect(moveBody(boxed, 40, 40, -1, 0, 100)).toEqual([21, 40]);
  });

  it("walking up stops with the body's top edge on the wall", () => {
    expect(moveBody(boxed, 40, 40, 0, -1, 100)).toEqual([40, 19]);
  });

  it('lands flush from an off-grid start, never past the wall', () => {
    const [x] = moveBody(boxed, 70.3, 40, 1, 0, 5);
    expect(x).toBe(75);
  });

  it('walking diagonally into a wall slides along the free axis', () => {
    // Against the right wall, moving down-right keeps going down.
    const [x, y] = moveBody(boxed, 75, 30, 1, 1, 20);
    expect(x).toBe(75);
    expect(y).toBeCloseTo(30 + 20 * 0.70710678, 6);
  });

  it('walking diagonally into a corner ends flush on both sides', () => {
    expect(moveBody(boxed, 40, 40, 1, 1, 200)).toEqual([75, 77]);
  });

  it('moves a diagonal at the same speed as a straight walk', () => {
    const [x, y] = moveBody(boxed, 30, 30, 1, 1, 10);
    expect(Math.hypot(x - 30, y - 30)).toBeCloseTo(10, 6);
  });

  it('counts cells outside the map as blocked', () => {
    const open = new WorldMap(openMap(3, 3));
    expect(moveBody(open, 24, 24, -1, 0, 100)).toEqual([5, 24]);
    expect(canStand(open, 4.9, 24)).toBe(false);
  });

  it('stops at a thin wall and stands flush with it', () => {
    const edges = blankEdges(4, 2);
    setEdge(edges, 'v', 2, 0);
    setEdge(edges, 'v', 2, 1);
    const world = new WorldMap(openMap(4, 2, { wallEdges: edges }));
    expect(moveBody(world, 10, 16, 1, 0, 100)).toEqual([27, 16]);
  });
});

describe('stairs at rotation 2', () => {
  // Stairs of 2 × 2 cells at (3, 3) with rails left, right and bottom: open at the top.
  const world = new WorldMap(openMap(9, 9, { props: [{ t: 'stairs', x: 3, y: 3, rot: 2 }] }));
  it.each<[string, number, number, number, number]>([
    ['from the top', 64, 30, 0, 1],
    ['from the left', 30, 64, 1, 0],
    ['from the right', 100, 64, -1, 0],
    ['from the bottom', 64, 100, 0, -1],
  ])('%s', (side, x, y, dx, dy) => {
    const [ex, ey] = moveBody(world, x, y, dx, dy, 40);
    const inside = ex > 48 && ex < 80 && ey > 48 && ey < 80;
    expect(inside, `${side} ended at ${ex},${ey}`).toBe(side === 'from the top');
  });
});

describe('denied areas', () => {
  // Room 0 covers cells 2..3 of a corridor 6 cells long.
  const world = new WorldMap(openMap(6, 1, { areas: [room('r', 2, 0, 2, 1)] }));
  const rule = (area: number): AccessRule => ({ deny: new Set([0]), area });

  it('a member standing in a room that became denied can walk out of it', () => {
    const r = rule(world.areaAt(40, 8));
    const [x] = moveBody(world, 40, 8, 1, 0, 40, r);
    expect(x).toBe(80);
    expect(r.area).toBe(-1);
  });

  it('a member whose feet are already out but whose body still overlaps the room keeps walking out', () => {
    const r = rule(-1);
    expect(moveBody(world, 66, 8, 1, 0, 20, r)).toEqual([86, 8]);
  });

  it('once out, the member cannot walk back in', () => {
    const r = rule(-1);
    const [x] = moveBody(world, 80, 8, -1, 0, 40, r);
    // The body stops flush with the room's edge at x = 64.
    expect(x).toBe(69);
  });

  it('a member outside whose body grazes the room cannot walk in through the doorway', () => {
    // Room 0 covers cells 5..8, so its edge is at x = 80; the body is 10 wide.
    const wide = new WorldMap(openMap(12, 1, { areas: [room('r', 5, 0, 4, 1)] }));
    const cases: [number, number][] = [
      [70, 75], // stops flush with the edge
      [78, 78], // already grazing: no step may take the body further in
    ];
    for (const [from, end] of cases) {
      const r = rule(-1);
      expect(moveBody(wide, from, 8, 1, 0, 40, r), `from x = ${from}`).toEqual([end, 8]);
      expect(r.area).toBe(-1);
    }
    // Sliding along the edge or backing off stays allowed.
    expect(moveBody(wide, 78, 8, -1, 0, 8, rule(-1))).toEqual([70, 8]);
  });

  it("others are not held back by the member's deny set", () => {
    expect(moveBody(world, 80, 8, -1, 0, 40)).toEqual([40, 8]);
  });
});
