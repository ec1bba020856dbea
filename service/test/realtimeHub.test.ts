// The office hub driven directly: recording links instead of sockets and
// ticks run by hand, for what depends on the order of events within a tick.
import { join } from 'node:path';
import type { Database } from 'better-sqlite3';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { ClientMessage, Role, ServerMessage, ServerMessageOf, ServerTag } from '../../web/foundation/src/contract/protocol';
import type { MapRecord } from '@zarn/world';
import { FEATURES } from '../src/realtime/features';
import { SpaceHub } from '../src/realtime/hub';
import { OfficeMap } from '../src/realtime/officeMap';
import type { Identity, Link, Person } from '../src/realtime/person';
import { openDatabase } from '../src/storage/db';
import { FakeClock, tempDir } from './helpers';
import { fixtureMap, openMap, ROOM_AND_HALL } from './realtimeSocket';

class RecordingLink implements Link {
  readonly got: ServerMessage[] = [];
  closed: { code: number; reason: string } | null = null;

  send(text: string): void {
    this.got.push(JSON.parse(text) as ServerMessage);
  }

  close(code: number, reason: string): void {
    this.closed = { code, reason };
  }

  all<T extends ServerTag>(tag: T): ServerMessageOf<T>[] {
    return this.got.filter((m): m is ServerMessageOf<T> => m.t === tag);
  }
}

let db: Database;
let removeDir: () => void;
beforeEach(() => {
  const dir = tempDir();
  removeDir = dir.remove;
  db = openDatabase(join(dir.path, 'data'));
});
afterEach(() => {
  db.close();
  removeDir();
});

function office(map: MapRecord) {
  const clock = new FakeClock();
  const hub = new SpaceHub({ id: 1, slug: 'team', name: 'Team', icon: '' }, new OfficeMap(map), { db, now: clock.now, log: () => undefined }, FEATURES);
  const identity = (id: number, name: string, role: Role = 'member'): Identity => ({ id, name, avatar: {}, kind: 'account', role, sessionHash: `s${id}` });
  const enter = (id: number, name: string, role?: Role) => {
    const link = new RecordingLink();
    const person = hub.join(identity(id, name, role), link, undefined);
    return { person, link };
  };
  const send = (who: { person: Person; link: Link }, msg: ClientMessage) => {
    hub.receive(who.person, who.link, msg);
  };
  /** Puts a person somewhere and brings everybody's access up to date. */
  const place = (person: Person, x: number, y: number) => {
    person.body.place(hub.world, x, y, clock.now());
    person.trigger = -1;
    hub.tick();
  };
  return { hub, clock, identity, enter, send, place };
}

/** The avatars a page shows after applying every `w` it got, in order. */
function shown(link: RecordingLink): Set<number> {
  const ids = new Set<number>();
  for (const w of link.all('w')) {
    for (const [id] of w.m ?? []) ids.add(id);
    for (const id of w.l ?? []) ids.delete(id);
  }
  return ids;
}

describe('arriving again', () => {
  it('through a door one arrives beside it; a reload puts one back where one left', () => {
    const map = openMap(30, 12, { spawn: { x: 2, y: 2 }, props: [{ t: 'gate', x: 20, y: 3, space: 'lobby' }] });
    const { hub, identity, place } = office(map);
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


  it('someone who leaves and comes back within one tick stays on the others\' pages', () => {
    const { hub, enter } = office(openMap(20, 10));
    const ann = enter(1, 'Ann');
    const bob = enter(2, 'Bob');
    hub.tick();
    expect(shown(ann.link)).toEqual(new Set([2]));
    hub.leave(bob.person, bob.link);
    enter(2, 'Bob');
    hub.tick();
    expect(shown(ann.link)).toEqual(new Set([2]));
  });
});

describe('the people counts per area', () => {
  it.each([
    ['a newcomer who arrives in no area', false],
    ['the page of a replaced socket', true],
  ])('reach %s without waiting for a change', (_what, replaced) => {
    const map = openMap(20, 10, { spawn: { x: 2, y: 2 }, areas: [{ id: 'nook', name: 'Nook', kind: 'zone', x: 10, y: 2, w: 4, h: 4 }] });
    const { hub, enter, place } = office(map);
    const ann = enter(1, 'Ann');
    place(ann.person, 184, 56);
    expect(ann.link.all('ac').at(-1)).toEqual({ t: 'ac', c: [1] });
    const { link } = replaced ? enter(1, 'Ann') : enter(2, 'Bob');
    hub.tick();
    expect(link.all('ac').at(-1)).toEqual({ t: 'ac', c: [1] });
  });
});

describe('a socket replaced by another of the same account', () => {
  it('speaks no more for the person', () => {
    const { enter, send } = office(openMap(20, 10));
    const first = enter(1, 'Ann');
    const second = enter(1, 'Ann');
    expect(first.link.closed).toEqual({ code: 4001, reason: 'replaced' });
    expect(second.person).toBe(first.person);
    send(first, { t: 'in', s: 5, x: 1, y: 0 });
    send(first, { t: 'ping', c: 5 });
    send(second, { t: 'ping', c: 6 });
    expect(second.link.got.filter((m) => m.t === 'a' || m.t === 'pong')).toEqual([{ t: 'pong', c: 6 }]);
    expect(second.person.body.moving).toBe(false);
  });

  it.each([
    ['walking by the keys', { t: 'in', s: 1, x: 1, y: 0 }],
    ['walking to a cell', { t: 'go', x: 15, y: 3 }],
    ['following someone', { t: 'fol', id: 9 }],
  ] as const)('leaves the person standing for the new page (%s)', (_what, start) => {
    const { hub, clock, enter, send } = office(openMap(30, 10, { spawn: { x: 3, y: 3 } }));
    const leader = enter(9, 'Lea');
    const first = enter(1, 'Ann');
    // The leader stands apart, so a follower has somewhere to go.
    leader.person.body.place(hub.world, 400, 56, clock.now());
    send(first, start);
    clock.advance(200);
    hub.tick();
    expect(first.person.body.moving || first.person.body.guided).toBe(true);
    const second = enter(1, 'Ann');
    const hello = second.link.all('hello')[0];
    for (let i = 0; i < 10; i++) {
      clock.advance(100);
      hub.tick();
    }
    expect([hub.px(first.person.body.x), hub.px(first.person.body.y)]).toEqual([hello?.cfg.x, hello?.cfg.y]);
    expect(first.person.body.moving).toBe(false);
    expect(first.person.follow).toBeNull();
    // The others see the avatar stand still.
    const last = leader.link.all('w').flatMap((w) => w.m ?? []).filter((e) => e[0] === 1).at(-1);
    expect(last?.[1]).toBe(hello?.cfg.x);
  });
});

describe('knocking', () => {
  // A members-only room with a door into the hall below.
  const map = fixtureMap(ROOM_AND_HALL, {
    spawn: { x: 9, y: 7 },
    areas: [{ id: 'den', name: 'Den', kind: 'room', x: 1, y: 1, w: 5, h: 4, access: { mode: 'members' } }],
  });

  it('is for those the lock keeps out, not a guest the room\'s access keeps out', () => {
    const { enter, send, place } = office(map);
    const ann = enter(1, 'Ann');
    const bob = enter(2, 'Bob');
    const gus = enter(3, 'Gus', 'guest');
    place(ann.person, 40, 40);
    place(bob.person, 56, 104);
    place(gus.person, 72, 104);
    expect(gus.person.body.rule.deny).toEqual(new Set([0]));
    send(ann, { t: 'lock', b: true });
    expect(bob.person.body.rule.deny).toEqual(new Set([0]));

    send(gus, { t: 'knock', n: 0 });
    expect(gus.link.all('knr')).toEqual([]);
    expect(ann.link.all('knk')).toEqual([]);
    send(bob, { t: 'knock', n: 0 });
    expect(bob.link.all('knr')).toEqual([{ t: 'knr', st: 'wait', a: 'Den' }]);
    expect(ann.link.all('knk')).toEqual([{ t: 'knk', id: 2, n: 'Bob', a: 'Den' }]);
  });
});

describe('stairs', () => {
  // Two storeys of one open floor each; the stairs up (cells 5..6, rows
  // 2..3, open at the bottom) arrive at the stairs down (cells 5..6, rows
  // 8..9) in a room that fills the upper floor.
  const rows = ['############', '#..........#', '#..........#', '#..........#', '#..........#', '############'];
  const map: MapRecord = {
    ...fixtureMap([...rows, ...rows], {
      spawn: { x: 2, y: 4 },
      props: [
        { t: 'stairs', x: 5, y: 2, level: 1 },
        { t: 'stairs', x: 5, y: 8, level: 0 },
      ],
      areas: [{ id: 'loft', name: 'Loft', kind: 'room', x: 1, y: 7, w: 10, h: 4 }],
    }),
    floors: [
      { name: '1', y: 0, h: 6 },
      { name: '2', y: 6, h: 6 },
    ],
  };

  it.each([
    ['take one up into a room that is open', false, true],
    ['lead nowhere when the room there is locked against the walker', true, false],
  ])('%s', (_what, locked, teleported) => {
    const { hub, clock, enter, send, place } = office(map);
    const ann = enter(1, 'Ann');
    const bob = enter(2, 'Bob');
    place(ann.person, 40, 136);
    if (locked) send(ann, { t: 'lock', b: true });
    // Bob walks up onto the stairs from below their open side.
    place(bob.person, 96, 72);
    send(bob, { t: 'in', s: 1, x: 0, y: -1 });
    clock.advance(200);
    hub.tick();
    const jumps = bob.link.all('self').filter((m) => m.tp === true);
    expect(jumps.length).toBe(teleported ? 1 : 0);
    expect(hub.world.storeyOfY(bob.person.body.y)).toBe(teleported ? 1 : 0);
  });
});
