import { describe, expect, it } from 'vitest';
import { canStand, WorldMap } from '@zarn/world';
import { WalkingBody } from '../../src/realtime/walkingBody';
import { findRoute, nearestStandable } from '../../src/realtime/pathfinding';
import { fixtureMap } from '../testing/realtimeSocket';

// Walks a route as the service does, 10 ms at a time, and returns every
// place the body passed.
function walk(world: WorldMap, from: { x: number; y: number }, route: { x: number; y: number }[]): [number, number][] {
  const body = new WalkingBody(from.x, from.y, 0);
  body.place(world, from.x, from.y, 0);
  body.guide(route, 0);
  const seen: [number, number][] = [];
  for (let t = 10; t < 60_000 && body.guided; t += 10) {
    body.advance(world, t);
    seen.push([body.x, body.y]);
  }
  return seen;
}

describe('routes of guided walks', () => {
  // Pillars and a wall with a one-cell gap: the shortest way passes
  // corners diagonally.
  const map = fixtureMap([
    '##############',
    '#............#',
    '#...##.......#',
    '#...##...#...#',
    '#........#...#',
    '######.###...#',
    '#............#',
    '#..#.........#',
    '##############',
  ]);
  const world = new WorldMap(map);

  it.each([
    ['around a pillar', { x: 24, y: 56 }, { x: 120, y: 24 }],
    ['through a one-cell gap', { x: 40, y: 24 }, { x: 40, y: 104 }],
    ['past corners on both sides', { x: 200, y: 120 }, { x: 24, y: 104 }],
  ])('%s: every place on the way is free and the walk ends at the goal', (_what, from, to) => {
    const route = findRoute(world, { from, to, reach: 6 });
    expect(route).not.toBeNull();
    const seen = walk(world, from, route ?? []);
    for (const [x, y] of seen) expect(canStand(world, x, y)).toBe(true);
    const end = seen.at(-1) ?? [from.x, from.y];
    expect(Math.hypot(end[0] - to.x, end[1] - to.y)).toBeLessThanOrEqual(6);
  });

  it('finds no route into a walled-off place, and none from inside a wall', () => {
    const closed = new WorldMap(fixtureMap(['#######', '#..#..#', '#..#..#', '#######']));
    expect(findRoute(closed, { from: { x: 24, y: 24 }, to: { x: 72, y: 24 }, reach: 6 })).toBeNull();
    expect(findRoute(closed, { from: { x: 56, y: 24 }, to: { x: 24, y: 24 }, reach: 6 })).toBeNull();
  });

  it('keeps out of denied areas except the one the walker stands in', () => {
    const rooms = fixtureMap(['##########', '#........#', '#........#', '#........#', '##########'], {
      areas: [{ id: 'left', name: 'Left', kind: 'room', x: 1, y: 1, w: 3, h: 3 }],
    });
    const w = new WorldMap(rooms);
    const rule = { deny: new Set([0]), area: -1 };
    // Across the denied room there is no way; out of it there is.
    expect(findRoute(w, { from: { x: 120, y: 24 }, to: { x: 24, y: 24 }, reach: 6, rule })).toBeNull();
    expect(findRoute(w, { from: { x: 24, y: 24 }, to: { x: 120, y: 24 }, reach: 6, rule })).not.toBeNull();
    // Feet outside, body grazing the room's edge (x = 64): no route in, one away.
    expect(findRoute(w, { from: { x: 66, y: 24 }, to: { x: 24, y: 24 }, reach: 6, rule })).toBeNull();
    expect(findRoute(w, { from: { x: 66, y: 24 }, to: { x: 120, y: 24 }, reach: 6, rule })).not.toBeNull();
  });

  it('nearestStandable steps off furniture to the closest free foot point', () => {
    const spot = nearestStandable(world, 72, 40, 32);
    expect(spot).not.toBeNull();
    if (spot) {
      expect(canStand(world, spot.x, spot.y)).toBe(true);
      expect(Math.hypot(spot.x - 72, spot.y - 40)).toBeLessThanOrEqual(16);
    }
  });
});
