// Where walking to an area leads: a free cell of that area nearest its centre.
import { WorldMap, type AreaRecord, type MapRecord, type PropRecord } from '@zarn/world';
import { describe, expect, it } from 'vitest';
import { walkTarget } from './walkTarget';

// A 9 × 7 floor inside one wall: a zone over all of it and a room (by
// default cells 5..7, 1..5) that wins over the zone where they overlap.
function world(props: PropRecord[] = [], roomX = 5): WorldMap {
  const walls = ['#########', ...Array.from({ length: 5 }, () => '#.......#'), '#########'];
  const areas: AreaRecord[] = [
    { id: 'hall', name: 'Hall', kind: 'zone', x: 1, y: 1, w: 7, h: 5 },
    { id: 'room', name: 'Room', kind: 'room', x: roomX, y: 1, w: 3, h: 5 },
  ];
  const map: MapRecord = { w: 9, h: 7, walls, props, areas, spawn: { x: 1, y: 1 } };
  return new WorldMap(map);
}

describe('the walk target of an area', () => {
  it.each([
    ['the room: its centre', world(), 1, { x: 6, y: 3 }],
    ['the zone: its centre', world(), 0, { x: 4, y: 3 }],
    ['a zone whose centre a room covers: its own cell nearest the centre', world([], 3), 0, { x: 2, y: 3 }],
    ['a room whose centre a table fills: the free cell nearest it', world([{ t: 'table', x: 5, y: 2, w: 3, h: 3 }]), 1, { x: 6, y: 1 }],
    ['a room full of furniture: nowhere', world([{ t: 'table', x: 5, y: 1, w: 3, h: 5 }]), 1, null],
    ['an area that is not there: nowhere', world(), 5, null],
  ] as const)('%s', (_what, map, index, target) => {
    expect(walkTarget(map, index, 40)).toEqual(target);
  });

  it.each([
    ['upstairs: onto the stairs up', 40, 1, { x: 2, y: 1 }],
    ['downstairs: onto the stairs down', 100, 0, { x: 2, y: 5 }],
    // Its centre is beside the stairs' rail; the stairs themselves would lead away.
    ['on the same storey: into the area, not onto the stairs', 40, 0, { x: 5, y: 1 }],
  ] as const)('an area %s', (_what, fromY, index, target) => {
    // Two storeys of 4 rows, a zone on each, stairs between them.
    const walls = ['#########', '#.......#', '#.......#', '#########', '#########', '#.......#', '#.......#', '#########'];
    const map: MapRecord = {
      w: 9,
      h: 8,
      walls,
      floors: [
        { name: '1', y: 0, h: 4 },
        { name: '2', y: 4, h: 4 },
      ],
      props: [
        { t: 'stairs', x: 2, y: 1, level: 1 },
        { t: 'stairs', x: 2, y: 5, level: 0 },
      ],
      areas: [
        { id: 'down', name: 'Down', kind: 'zone', x: 1, y: 1, w: 7, h: 2 },
        { id: 'up', name: 'Up', kind: 'zone', x: 1, y: 5, w: 7, h: 2 },
      ],
      spawn: { x: 1, y: 1 },
    };
    expect(walkTarget(new WorldMap(map), index, fromY)).toEqual(target);
  });
});
