// The office hub driven directly: recording links instead of sockets and
// ticks run by hand, for what depends on the order of events within a tick.
import { join } from 'node:path';
import type { Database } from 'better-sqlite3';
import { afterEach, beforeEach } from 'vitest';
import type { ClientMessage, Role, ServerMessage, ServerMessageOf, ServerTag } from '@zarn/contract';
import type { MapRecord } from '@zarn/world';
import type { Feature } from '../../src/realtime/feature';
import { FEATURES } from '../../src/realtime/features';
import { SpaceHub } from '../../src/realtime/hub';
import { OfficeMap } from '../../src/realtime/officeMap';
import type { Identity, Link, Person } from '../../src/realtime/person';
import { Presence } from '../../src/people/presence';
import { openDatabase } from '../../src/storage/db';
import { FakeClock, tempDir } from './helpers';

export class RecordingLink implements Link {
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

/** One test file's offices: each test gets a fresh database; `office(map)` makes a hub on it with the service's features (or the ones given). */
export function officeTests() {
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

  function office(map: MapRecord, features: readonly Feature[] = FEATURES) {
    const clock = new FakeClock();
    const hub = new SpaceHub(
      { id: 1, slug: 'team', name: 'Team', icon: '' },
      new OfficeMap(map),
      { db, now: clock.now, log: () => undefined, presence: new Presence() },
      features,
    );
    const identity = (id: number, name: string, role: Role = 'member'): Identity => ({
      id,
      name,
      avatar: {},
      kind: 'account',
      role,
      sessionHash: `s${id}`,
    });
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
  return { office };
}

/** The avatars a page shows after applying every `w` it got, in order. */
export function shown(link: RecordingLink): Set<number> {
  const ids = new Set<number>();
  for (const w of link.all('w')) {
    for (const [id] of w.m ?? []) ids.add(id);
    for (const id of w.l ?? []) ids.delete(id);
  }
  return ids;
}
