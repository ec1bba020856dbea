// Test support for the office socket: a `ws` client that keeps every
// message, quick-entry people with their cookies, and small fixture maps.
import type { Database } from 'better-sqlite3';
import { afterEach } from 'vitest';
import WebSocket from 'ws';
import type { ServerMessage, ServerMessageOf, ServerTag } from '@zarn/contract';
import type { AreaRecord, MapRecord, PropRecord } from '@zarn/world';
import { saveMap } from '../../src/maps/maps';
import { findSpace, OPEN_SPACE_SLUG } from '../../src/spaces/spaces';
import { Client, FakeClock, startTestService, type TestService } from './helpers';

const WAIT_MS = 5000;

export interface Closed {
  readonly code: number;
  readonly reason: string;
}

export class TestSocket {
  readonly messages: ServerMessage[] = [];
  readonly closed: Promise<Closed>;
  private readonly taken = new Set<number>();
  private readonly waiters = new Set<() => void>();

  private constructor(readonly ws: WebSocket) {
    this.closed = new Promise((resolve) => {
      ws.on('close', (code, reason) => {
        resolve({ code, reason: reason.toString() });
        for (const wake of this.waiters) wake();
      });
    });
    ws.on('message', (data, isBinary) => {
      if (isBinary) return;
      this.messages.push(
        JSON.parse((Array.isArray(data) ? Buffer.concat(data) : Buffer.from(data as ArrayBuffer)).toString('utf8')) as ServerMessage,
      );
      for (const wake of this.waiters) wake();
    });
  }

  static open(
    port: number,
    cookie: string,
    query = `space=${OPEN_SPACE_SLUG}`,
    headers: Record<string, string> = {},
    options: WebSocket.ClientOptions = {},
  ): Promise<TestSocket> {
    const ws = new WebSocket(`ws://127.0.0.1:${port}/ws?${query}`, { ...options, headers: { Cookie: cookie, ...headers } });
    const socket = new TestSocket(ws);
    return new Promise((resolve, reject) => {
      ws.once('open', () => {
        resolve(socket);
      });
      ws.once('unexpected-response', (_req, res) => {
        reject(new Error(`upgrade refused: ${res.statusCode}`));
      });
      ws.once('error', reject);
    });
  }

  send(msg: unknown): void {
    this.ws.send(typeof msg === 'string' ? msg : JSON.stringify(msg));
  }

  /**
   * The first message not taken yet that has the tag and passes the test;
   * waits for it. Messages of other tags stay for later calls.
   */
  async next<T extends ServerTag>(tag: T, test: (m: ServerMessageOf<T>) => boolean = () => true): Promise<ServerMessageOf<T>> {
    const deadline = Date.now() + WAIT_MS;
    for (;;) {
      for (let i = 0; i < this.messages.length; i++) {
        const m = this.messages[i];
        if (this.taken.has(i) || m?.t !== tag || !test(m as ServerMessageOf<T>)) continue;
        this.taken.add(i);
        return m as ServerMessageOf<T>;
      }
      if (this.ws.readyState === WebSocket.CLOSED) throw new Error(`socket closed while waiting for ${tag}`);
      const left = deadline - Date.now();
      if (left <= 0) throw new Error(`no ${tag} message; got ${JSON.stringify(this.messages.slice(-12))}`);
      await new Promise<void>((resolve) => {
        const wake = () => {
          this.waiters.delete(wake);
          clearTimeout(timer);
          resolve();
        };
        const timer = setTimeout(wake, left);
        this.waiters.add(wake);
      });
    }
  }

  /** Marks every message of the tag received so far as taken. */
  skip(tag: ServerTag): void {
    this.messages.forEach((m, i) => {
      if (m.t === tag) this.taken.add(i);
    });
  }

  /** Messages of a tag received so far (taken or not). */
  all<T extends ServerTag>(tag: T): ServerMessageOf<T>[] {
    return this.messages.filter((m): m is ServerMessageOf<T> => m.t === tag);
  }

  /** A ping round trip: everything the service sent before its pong has arrived. */
  async settle(c: number): Promise<void> {
    this.send({ t: 'ping', c });
    await this.next('pong', (m) => m.c === c);
  }

  close(): void {
    this.ws.close();
  }
}

/** A quick-entry person (a member of the open space) and their cookie. */
export async function quickPerson(port: number, name: string): Promise<{ client: Client; id: number }> {
  const client = new Client(port);
  const res = await client.post('/api/join', { name });
  if (res.status !== 200) throw new Error(`join ${name}: ${res.status}`);
  return { client, id: res.body['id'] as number };
}

/** A map from wall rows ("#" wall, "." floor). */
export function fixtureMap(
  walls: readonly string[],
  extra: { spawn?: { x: number; y: number }; areas?: AreaRecord[]; props?: PropRecord[] } = {},
): MapRecord {
  return {
    w: walls[0]?.length ?? 0,
    h: walls.length,
    walls: [...walls],
    props: extra.props ?? [],
    areas: extra.areas ?? [],
    spawn: extra.spawn ?? { x: 2, y: 2 },
  };
}

/** A room (cells 1..5, 1..4) with a door at row 5, columns 3 and 4, and the hall below. */
export const ROOM_AND_HALL: readonly string[] = [
  '############',
  '#.....#....#',
  '#.....#....#',
  '#.....#....#',
  '#.....#....#',
  '###..###...#',
  '#..........#',
  '#..........#',
  '############',
];

/** An open floor of w × h cells inside one wall. */
export function openMap(w: number, h: number, extra: Parameters<typeof fixtureMap>[1] = {}): MapRecord {
  const rows: string[] = [];
  for (let y = 0; y < h; y++) rows.push(y === 0 || y === h - 1 ? '#'.repeat(w) : `#${'.'.repeat(w - 2)}#`);
  return fixtureMap(rows, extra);
}

/** Gives the open space this map; before anyone enters it. */
export function useMap(db: Database, map: MapRecord): void {
  const space = findSpace(db, OPEN_SPACE_SLUG);
  if (!space) throw new Error('no open space');
  saveMap(db, space.id, map, Date.now());
}

/**
 * Moves the service's clock and waits until `watcher` sees `id` in a `w` at
 * a place other than `from` (the next tick has run); returns that place.
 */
export async function step(
  clock: FakeClock,
  ms: number,
  watcher: TestSocket,
  id: number,
  from: readonly [number, number],
): Promise<[number, number]> {
  // Only a `w` that arrives from now on can show the move; an earlier one
  // still untaken (an arrival, a turn) would end the wait before the tick.
  watcher.skip('w');
  clock.advance(ms);
  const at = (m: ServerMessageOf<'w'>) => (m.m ?? []).find((e) => e[0] === id);
  const w = await watcher.next('w', (m) => {
    const e = at(m);
    return e !== undefined && (e[1] !== from[0] || e[2] !== from[1]);
  });
  const e = at(w);
  return [e?.[1] ?? NaN, e?.[2] ?? NaN];
}

/**
 * The services and sockets of one test file's office-socket tests, closed
 * after each test: `start` a service, `enter` a quick-entry person (or
 * `open` a socket for one), `pair` two people who see each other.
 */
export function socketTests() {
  const services: TestService[] = [];
  const sockets: TestSocket[] = [];
  afterEach(async () => {
    for (const s of sockets.splice(0)) s.close();
    for (const service of services.splice(0)) await service.stop();
  });

  async function start(clock = new FakeClock()) {
    const service = await startTestService({ clock });
    services.push(service);
    return { service, port: service.running.port, clock };
  }

  async function open(port: number, person: { client: Client; id: number }, query?: string) {
    const socket = await TestSocket.open(port, person.client.cookie, query);
    sockets.push(socket);
    const hello = await socket.next('hello');
    return { socket, id: person.id, hello, client: person.client };
  }

  async function enter(port: number, name: string, query?: string) {
    return open(port, await quickPerson(port, name), query);
  }

  /** Two people who see each other. */
  async function pair(port: number) {
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    await ann.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === bob.id));
    await bob.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === ann.id));
    return { ann, bob };
  }

  return { sockets, start, open, enter, pair };
}
