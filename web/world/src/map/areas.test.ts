import { describe, expect, it } from 'vitest';
import { openMap, room } from '../testing/maps';
import { isPrivateOffice, officeOwners, privateOfficeLabel } from './areas';
import type { AreaRecord } from './types';
import { WorldMap } from './world';

const zone = (id: string, x: number, y: number, w: number, h: number): AreaRecord => ({ id, name: id, kind: 'zone', x, y, w, h });

describe('area index', () => {
  it.each([
    ['zone listed before the room', [zone('z', 0, 0, 4, 4), room('r', 1, 1, 2, 2)], 1],
    ['zone listed after the room', [room('r', 1, 1, 2, 2), zone('z', 0, 0, 4, 4)], 0],
  ])('a cell covered by a zone and a room belongs to the room: %s', (_name, areas, want) => {
    const world = new WorldMap(openMap(4, 4, { areas }));
    expect(world.areaAt(24, 24)).toBe(want);
    expect(world.areaAt(2, 2)).toBe(want === 1 ? 0 : 1);
  });

  it('among areas of the same rank the later one wins', () => {
    const world = new WorldMap(openMap(4, 1, { areas: [zone('a', 0, 0, 3, 1), zone('b', 2, 0, 2, 1)] }));
    expect([0, 1, 2, 3].map((c) => world.areaOfCell(c, 0))).toEqual([0, 0, 1, 1]);
  });

  it.each([
    [-1, 5],
    [5, -0.5],
    [64, 5],
    [5, 16],
  ])('a point outside the map (%d, %d) is in no area', (x, y) => {
    const world = new WorldMap(openMap(4, 1, { areas: [zone('a', 0, 0, 4, 1)] }));
    expect(world.areaAt(x, y)).toBe(-1);
  });
});

describe('private offices', () => {
  const office = room('o', 0, 0, 2, 2, { access: { mode: 'office', users: [7, 9] } });
  it.each<[string, AreaRecord, readonly number[]]>([
    ['a room with access "office" and owners', office, [7, 9]],
    ['an office room with nobody listed', room('o', 0, 0, 1, 1, { access: { mode: 'office', users: [] } }), []],
    ['a members-only room', room('o', 0, 0, 1, 1, { access: { mode: 'members' } }), []],
    ['a zone with access "office"', { ...zone('z', 0, 0, 1, 1), access: { mode: 'office', users: [7] } }, []],
  ])('owners of %s', (_name, area, owners) => {
    expect(officeOwners(area)).toEqual(owners);
    expect(isPrivateOffice(area)).toBe(owners.length > 0);
  });

  it("labels an office with its owners' names", () => {
    const names = new Map([
      [7, 'Ada'],
      [9, 'Lin'],
    ]);
    const translate = (key: string, p?: Readonly<Record<string, string | number>>): string => `${key}|${String(p?.name)}`;
    expect(privateOfficeLabel(office, (id) => names.get(id), translate)).toBe('area.privateOffice|Ada, Lin');
    expect(privateOfficeLabel(room('r', 0, 0, 1, 1), (id) => names.get(id), translate)).toBe('');
  });
});
