import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { mapRecord, refused } from '@zarn/contract';
import {
  CELL,
  footprintRect,
  INTERACT_REACH,
  propModel,
  rotOf,
  SeatIndex,
  solidRect,
  WorldMap,
  type MapRecord,
  type PixelRect,
  type PropRecord,
} from '@zarn/world';
import { describe, expect, it } from 'vitest';
import { demoMap } from '../../src/maps/demoMap';
import { OfficeMap } from '../../src/realtime/officeMap';
import { findRoute, nearestStandable, type Point } from '../../src/realtime/pathfinding';
import { doorAt } from '../../src/spaces/gate';

// The pack tables the art program writes (the build runs it before the tests).
const require = createRequire(import.meta.url);
const PACKS = ['base', 'lavender', 'oak', 'loft'] as const;
function packModels(pack: (typeof PACKS)[number]): Set<string> {
  const file = require.resolve(pack === 'base' ? '@zarn/art/out/models/table.json' : `@zarn/art/out/models/${pack}/table.json`);
  return new Set(Object.keys((JSON.parse(readFileSync(file, 'utf8')) as { objects: object }).objects));
}

// The floor materials an area may name.
const FLOOR_MATERIALS = [
  'wood_light',
  'wood_warm',
  'carpet_teal',
  'carpet_green',
  'carpet_blue',
  'carpet_plum',
  'tile_light',
  'concrete',
  'paving',
  'grass',
];

const OWNER = { id: 7, name: 'Ann' };
const MAPS: readonly (readonly [string, MapRecord])[] = [
  ['without an owner', demoMap({ slug: 'lobby', name: 'Lobby' })],
  ['with an owner', demoMap(null, OWNER)],
];

const overlaps = (a: PixelRect, b: PixelRect): boolean =>
  a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

const isWall = (map: MapRecord, cx: number, cy: number): boolean => (map.walls[cy]?.[cx] ?? '#') !== '.';

// Where a prop's body is: its solid part when it has one, else its footprint.
function bodyOf(world: WorldMap, p: PropRecord): PixelRect {
  return solidRect(p, world.tables) ?? footprintRect(p, world.tables);
}

// Free lattice points inside an area, nearest its centre first.
function pointIn(world: WorldMap, rect: PixelRect): Point | null {
  const [x, y, w, h] = rect;
  const near = nearestStandable(world, x + w / 2, y + h / 2, Math.max(w, h));
  return near && near.x > x && near.x < x + w && near.y > y && near.y < y + h ? near : null;
}

const routeExists = (world: WorldMap, from: Point, to: Point, reach: number): boolean =>
  findRoute(world, { from, to, reach, maxExpansions: 1_000_000 }) !== null;

// Where a walker can start on each storey it reaches: the entrance, and the
// landing of every staircase it can walk onto.
function entries(office: OfficeMap): Point[] {
  const { world, record } = office;
  const spawn = nearestStandable(world, record.spawn.x * CELL + CELL / 2, record.spawn.y * CELL + CELL / 2, 8);
  if (!spawn) throw new Error('nowhere to stand at the entrance');
  const found = [spawn];
  for (let round = 0; round < (record.floors?.length ?? 1); round++) {
    for (const stairs of office.triggers.filter((t) => t.kind === 'stairs')) {
      if (!found.some((from) => routeExists(world, from, office.stairsLanding(stairs), 4))) continue;
      const arrival = office.arrivalStairs(world.storeyOfY(stairs.y), stairs.prop.level ?? -1);
      const landing = arrival && nearestStandable(world, office.stairsLanding(arrival).x, office.stairsLanding(arrival).y, 16);
      if (landing && !found.some((p) => p.x === landing.x && p.y === landing.y)) found.push(landing);
    }
  }
  return found;
}

describe.each(MAPS)('the starting office %s', (_case, map) => {
  const world = new WorldMap(map);

  it('is a map record the world model accepts', () => {
    const decoded = mapRecord(JSON.parse(JSON.stringify(map)));
    expect(refused(decoded)).toBe(false);
    expect(map.walls).toHaveLength(map.h);
    for (const row of map.walls) expect(row).toMatch(new RegExp(`^[#. ]{${map.w}}$`, 'u'));
    expect(() => new WorldMap(decoded as MapRecord)).not.toThrow();
    expect(new Set(map.areas.map((a) => a.id)).size).toBe(map.areas.length);
    expect(map.areas.map((a) => a.floor).filter((floor) => !FLOOR_MATERIALS.includes(floor ?? ''))).toEqual([]);
  });

  it.each(PACKS)('names only models the %s pack draws', (pack) => {
    const models = packModels(pack);
    const missing = [...new Set(map.props.map(propModel).filter((m): m is string => m !== null && !models.has(m)))];
    expect(missing).toEqual([]);
  });

  it('has every area, seat, object and the gate within walking reach of the entrance, upstairs by the stairs', () => {
    const starts = entries(new OfficeMap(map));
    expect(new Set(starts.map((p) => world.storeyOfY(p.y))).size).toBe(map.floors?.length ?? 1);
    const reachable = (to: Point, reach: number) => starts.some((from) => routeExists(world, from, to, reach));
    const unreachable: string[] = [];
    for (const area of map.areas) {
      const inside = pointIn(world, [area.x * CELL, area.y * CELL, area.w * CELL, area.h * CELL]);
      if (!inside || !reachable(inside, 4)) unreachable.push(`area ${area.id}`);
    }
    // A person sits down on arriving within 8 pixels of a sitting point.
    for (const seat of new SeatIndex(world).all) {
      if (!reachable(seat, 6)) unreachable.push(`seat of prop ${seat.prop} at ${seat.x},${seat.y}`);
    }
    map.props.forEach((p, i) => {
      const [x, y, w, h] = footprintRect(p, world.tables);
      const centre = { x: x + w / 2, y: y + h / 2 };
      if (['note', 'embed', 'image', 'whiteboard'].includes(p.t)) {
        // Near enough to use it: the footprint within reach.
        if (!reachable(centre, Math.max(w, h) / 2 + INTERACT_REACH / 2)) unreachable.push(`${p.t} ${i}`);
      } else if (p.t === 'gate' && !reachable(centre, 4)) unreachable.push(`gate ${i}`);
    });
    expect(unreachable).toEqual([]);
  });

  it('closes every room with walls but for its doors, and each door opens onto somewhere else', () => {
    const problems: string[] = [];
    map.areas.forEach((room, index) => {
      if (room.kind !== 'room') return;
      const doors = world.doors.filter((d) => d.room === index);
      if (doors.length === 0) problems.push(`${room.id} has no door`);
      const inDoor = (cx: number, cy: number) => doors.some((d) => overlaps(d.rect, [cx * CELL + 4, cy * CELL + 4, 8, 8]));
      // The ring of cells round the room.
      for (let cx = room.x - 1; cx <= room.x + room.w; cx++) {
        for (let cy = room.y - 1; cy <= room.y + room.h; cy++) {
          const ring = cx === room.x - 1 || cx === room.x + room.w || cy === room.y - 1 || cy === room.y + room.h;
          if (ring && !isWall(map, cx, cy) && !inDoor(cx, cy)) problems.push(`${room.id} is open at ${cx},${cy}`);
          if (ring && !isWall(map, cx, cy) && world.areaOfCell(cx, cy) === index)
            problems.push(`${room.id} reaches its own wall at ${cx},${cy}`);
        }
      }
      for (const door of doors) {
        const [x, y, w, h] = door.rect;
        const cells = [];
        for (let cx = x / CELL; cx < (x + w) / CELL; cx++) for (let cy = y / CELL; cy < (y + h) / CELL; cy++) cells.push([cx, cy]);
        const outside = cells.flatMap(([cx = 0, cy = 0]) => [
          [cx, cy - 1],
          [cx, cy + 1],
          [cx - 1, cy],
          [cx + 1, cy],
        ]);
        const beyond = outside.filter(([cx = 0, cy = 0]) => !isWall(map, cx, cy) && world.areaOfCell(cx, cy) !== index);
        if (beyond.length === 0) problems.push(`${room.id}'s door at ${x},${y} leads nowhere`);
      }
    });
    expect(problems).toEqual([]);
  });

  it('puts no prop on a wall or outside the map, and no two props into each other', () => {
    const problems: string[] = [];
    const placed = map.props
      .map((p, i) => ({ p, i, body: bodyOf(world, p), solid: solidRect(p, world.tables) }))
      .filter(({ p }) => p.t !== 'item' && p.t !== 'rug');
    for (const { p, i, body } of placed) {
      const [x, y, w, h] = footprintRect(p, world.tables);
      if (x < 0 || y < 0 || x + w > map.w * CELL || y + h > map.h * CELL) problems.push(`${p.t} ${i} outside the map`);
      for (let cx = Math.floor(x / CELL); cx < Math.ceil((x + w) / CELL); cx++) {
        for (let cy = Math.floor(y / CELL); cy < Math.ceil((y + h) / CELL); cy++) {
          if (isWall(map, cx, cy)) problems.push(`${p.t} ${i} on the wall at ${cx},${cy}`);
        }
      }
      for (const other of placed) {
        if (other.i !== i && other.solid && overlaps(body, other.solid)) problems.push(`${p.t} ${i} in ${other.p.t} ${other.i}`);
      }
    }
    expect(problems).toEqual([]);
  });

  it('gives every desk a chair that faces it', () => {
    const seats = new SeatIndex(world).all;
    // Facing codes 0 down, 1 left, 2 right, 3 up.
    const ahead = [
      [0, 1],
      [-1, 0],
      [1, 0],
      [0, -1],
    ] as const;
    const lonely = map.props.flatMap((p, i) => {
      if (p.t !== 'desk' && p.t !== 'reception_desk') return [];
      const desk = footprintRect(p, world.tables);
      const faced = seats.some((s) => {
        const [ax, ay] = ahead[s.facing];
        return s.work && overlaps(desk, [s.x + ax * CELL - 1, s.y + ay * CELL - 1, 2, 2]);
      });
      return faced ? [] : [`desk ${i} (rot ${rotOf(p)})`];
    });
    expect(lonely).toEqual([]);
  });
});

describe('the starting office', () => {
  it('has one gate, which leads where it was told', () => {
    const map = demoMap({ slug: 'lobby', name: 'Lobby' });
    const gates = map.props.flatMap((prop, i) => (prop.t === 'gate' ? [i] : []));
    expect(gates).toHaveLength(1);
    expect(doorAt(map, gates[0] ?? -1)).toEqual({ target: 'lobby', label: 'Lobby', guests: true, join: true });
    expect(doorAt(demoMap(), gates[0] ?? -1)?.target).toBeNull();
  });

  it("gives the owner the first desk and a private office, and nobody else's", () => {
    const map = demoMap(null, OWNER);
    expect(map.props.filter((p) => p.assign !== undefined)).toEqual([
      expect.objectContaining({ t: 'desk', assign: OWNER.id, label: "Ann's desk" }),
    ]);
    const offices = map.areas.filter((a) => a.access?.mode === 'office');
    expect(offices).toEqual([expect.objectContaining({ kind: 'room', access: { mode: 'office', users: [OWNER.id] } })]);
    const shared = demoMap();
    expect(shared.props.some((p) => p.assign !== undefined)).toBe(false);
    expect(shared.areas.some((a) => a.access?.mode === 'office')).toBe(false);
  });
});
