import { describe, expect, it } from 'vitest';
import { blankEdges, mapFrom, openMap, room, setEdge } from '../testing/maps';
import { WorldMap } from './world';

describe('door runs from block walls', () => {
  // A room of 6 × 2 cells at (1, 1) whose top wall (row 0) has a gap.
  const withTopWall = (top: string): WorldMap =>
    new WorldMap(mapFrom([top, '#......#', '#......#', '########'], { areas: [room('r', 1, 1, 6, 2)] }));

  it('a gap of 3 cells is a door', () => {
    const doors = withTopWall('##...###').doors;
    expect(doors).toEqual([{ axis: 'h', rect: [32, 0, 48, 16], room: 0, open: 1 }]);
  });

  it('a gap of 4 cells is an opening, not a door', () => {
    expect(withTopWall('##....##').doors).toEqual([]);
  });

  it("finds gaps in a wall drawn inside the room's own rectangle", () => {
    const world = new WorldMap(mapFrom(['......', '.####.', '.#..#.', '.#...', '.####.'], { areas: [room('r', 1, 1, 4, 4)] }));
    expect(world.doors.map((d) => [d.axis, ...d.rect])).toEqual([['v', 64, 48, 16, 16]]);
  });

  it('records a gap shared by two rooms once', () => {
    const world = new WorldMap(mapFrom(['#####', '#.#.#', '#...#', '#####'], { areas: [room('a', 1, 1, 1, 2), room('b', 3, 1, 1, 2)] }));
    // Column 2 is the wall between the rooms; its gap at row 2 is seen from both.
    const shared = world.doors.filter((d) => d.axis === 'v' && d.rect[0] === 32);
    expect(shared).toHaveLength(1);
    expect(shared[0]?.room).toBe(0);
  });
});

describe('door runs from thin walls', () => {
  const thinRoom = (gap: number): WorldMap => {
    const edges = blankEdges(8, 4);
    // Top line of a room 6 cells wide at (1, 1), with `gap` segments missing from column 2.
    for (let c = 1; c <= 6; c++) if (c < 2 || c >= 2 + gap) setEdge(edges, 'h', c, 1);
    return new WorldMap(openMap(8, 4, { areas: [room('r', 1, 1, 6, 2)], wallEdges: edges }));
  };

  it('a gap of 3 segments is a door above the line', () => {
    expect(thinRoom(3).doors).toEqual([{ axis: 'h', rect: [32, 0, 48, 16], room: 0, open: 1 }]);
  });

  it('a gap of 4 segments is not a door', () => {
    expect(thinRoom(4).doors).toEqual([]);
  });

  it('a vertical gap is centred on its line', () => {
    const edges = blankEdges(4, 4);
    // Left line of a room at (1, 0) 2 wide and 4 tall: segments at rows 0 and 3.
    setEdge(edges, 'v', 1, 0);
    setEdge(edges, 'v', 1, 3);
    const world = new WorldMap(openMap(4, 4, { areas: [room('r', 1, 0, 2, 4)], wallEdges: edges }));
    expect(world.doors).toEqual([{ axis: 'v', rect: [8, 16, 16, 32], room: 0, open: 1 }]);
  });

  it('a line without any segment is no wall at all', () => {
    const world = new WorldMap(openMap(6, 4, { areas: [room('r', 1, 1, 2, 2)], wallEdges: blankEdges(6, 4) }));
    expect(world.doors).toEqual([]);
  });

  it('zones have no doors', () => {
    const world = new WorldMap(mapFrom(['#.##', '#..#', '####'], { areas: [{ ...room('z', 1, 1, 2, 1), kind: 'zone' }] }));
    expect(world.doors).toEqual([]);
  });
});

describe('door runs on open floor', () => {
  it('a short room on a floor without walls gets no doors on its open sides', () => {
    const world = new WorldMap(openMap(6, 6, { areas: [room('r', 1, 1, 2, 2)] }));
    expect(world.doors).toEqual([]);
  });
});
