// Doors between spaces: where someone coming through one appears.
import { describe, expect, it } from 'vitest';
import type { MapRecord } from '@zarn/world';
import { createSpace } from '../../../src/spaces/spaces';
import { officeTests, RecordingLink } from '../../testing/office';
import { openMap } from '../../testing/realtimeSocket';

const { office } = officeTests();

// The office under test is the space "team"; "lobby" is a space whose door leads into it.
function officeWithLobby(map: MapRecord, lobbyDoorsTo = 'team') {
  const o = office(map);
  const lobbyMap = openMap(8, 6, { props: [{ t: 'gate', x: 3, y: 2, space: lobbyDoorsTo }] });
  createSpace(o.hub.context.db, { name: 'Lobby', slug: 'lobby', createdBy: null, map: lobbyMap }, 0);
  return o;
}

describe('arriving again', () => {
  it('through a door one arrives beside it; a reload puts one back where one left', () => {
    const map = openMap(30, 12, { spawn: { x: 2, y: 2 }, props: [{ t: 'gate', x: 20, y: 3, space: 'lobby' }] });
    const { hub, identity, place } = officeWithLobby(map);
    const first = hub.join(identity(1, 'Ann'), new RecordingLink(), undefined);
    place(first, 60, 150);
    hub.leave(first, first.link);

    const reloaded = hub.join(identity(1, 'Ann'), new RecordingLink(), undefined);
    expect([reloaded.body.x, reloaded.body.y]).toEqual([60, 150]);
    place(reloaded, 60, 150);
    hub.leave(reloaded, reloaded.link);

    const byDoor = hub.join(identity(1, 'Ann'), new RecordingLink(), 'lobby');
    const [gate] = hub.office.triggers;
    expect(gate?.kind).toBe('gate');
    if (!gate) return;
    expect(Math.abs(byDoor.body.x - (gate.x + gate.w / 2))).toBeLessThanOrEqual(48);
    expect(byDoor.body.y).toBeGreaterThanOrEqual(gate.y + gate.h);
    expect(byDoor.body.y - (gate.y + gate.h)).toBeLessThanOrEqual(56);
  });
});

describe('arriving through a door that is not there', () => {
  // The door back to the lobby stands in a room for members; a reload would put one at (60, 150).
  const map = openMap(30, 12, {
    spawn: { x: 2, y: 2 },
    props: [{ t: 'gate', x: 20, y: 3, space: 'lobby' }],
    areas: [{ id: 'inner', name: 'Inner', kind: 'room', x: 17, y: 1, w: 8, h: 10, access: { mode: 'members' } }],
  });
  const beside = (x: number, y: number) => x >= 17 * 16 && x < 25 * 16 && y >= 16 && y < 11 * 16;

  it.each<[string, string, 'member' | 'guest', boolean]>([
    ['a member from the lobby, whose door leads here', 'team', 'member', true],
    ['a guest, for whom the room beside the door is closed', 'team', 'guest', false],
    ['a member from a lobby whose door leads elsewhere', 'elsewhere', 'member', false],
  ])('%s', (_, lobbyDoorsTo, role, besideTheDoor) => {
    const { hub, identity, place } = officeWithLobby(map, lobbyDoorsTo);
    const first = hub.join(identity(1, 'Ann', role), new RecordingLink(), undefined);
    place(first, 60, 150);
    hub.leave(first, first.link);
    const again = hub.join(identity(1, 'Ann', role), new RecordingLink(), 'lobby');
    const { x, y } = again.body;
    expect(beside(x, y), `arrived at ${x},${y}`).toBe(besideTheDoor);
    if (!besideTheDoor) expect([x, y]).toEqual([60, 150]);
  });
});
