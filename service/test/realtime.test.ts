import { rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import WebSocket from 'ws';
import { afterEach, describe, expect, it } from 'vitest';
import type { HelloMessage } from '../../web/foundation/src/contract/protocol';
import { canStand, WorldMap } from '@zarn/world';
import { startService } from '../src/service';
import { openDatabase } from '../src/storage/db';
import { FRAME_BURST, HARD_FRAME_LIMIT, Realtime } from '../src/realtime/realtime';
import { Client, FakeClock, signUpWithSpace, startTestService, type TestService } from './helpers';
import { fixtureMap, openMap, quickPerson, ROOM_AND_HALL, step, TestSocket, useMap } from './realtimeSocket';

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

async function enter(port: number, name: string, query?: string) {
  const { client, id } = await quickPerson(port, name);
  const socket = await TestSocket.open(port, client.cookie, query);
  sockets.push(socket);
  const hello = await socket.next('hello');
  return { socket, id, hello, client };
}

describe('the greeting', () => {
  it('speaks first with the office: map, roster, chat history and configuration', async () => {
    const { port } = await start();
    const ann = new Client(port);
    const { id, slug } = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Team');
    const socket = await TestSocket.open(port, ann.cookie, `space=${slug}`);
    sockets.push(socket);
    const hello = await socket.next('hello');
    expect(hello).toMatchObject({ you: id, role: 'admin', status: 'available', office: 'Team', chat: [] });
    expect(hello.roster).toEqual([{ id, n: 'Ann', s: 'available', av: { sk: 1, co: 'frog', pt: 0 }, r: 'admin' }]);
    expect(hello.cfg).toMatchObject({ speed: 80, run: 2, lk: [], deny: [], media: false });

    const { map } = hello;
    const world = new WorldMap(map);
    // Rooms with doors, zones, two storeys joined by stairs, a door to the
    // open space, a note, an image, an embed, desks.
    expect(map.areas.filter((a) => a.kind === 'room').length).toBeGreaterThanOrEqual(2);
    expect(map.areas.some((a) => a.kind === 'zone')).toBe(true);
    expect(world.doors.length).toBeGreaterThanOrEqual(3);
    expect(map.floors).toHaveLength(2);
    const stairs = map.props.filter((p) => p.t === 'stairs');
    expect(stairs.map((p) => [world.storeyOfY(p.y * 16), p.level])).toEqual([
      [0, 1],
      [1, 0],
    ]);
    expect(map.props.filter((p) => p.t === 'gate').map((p) => p.space)).toEqual(['default']);
    for (const kind of ['note', 'image', 'embed'] as const) expect(map.props.some((p) => p.t === kind && typeof p.data === 'string' && p.data !== '')).toBe(true);
    for (const p of map.props.filter((q) => q.t === 'image' || q.t === 'embed')) expect(p.data).toMatch(/^https:\/\//u);
    expect(map.props.filter((p) => p.t === 'desk').length).toBeGreaterThanOrEqual(6);
    // The derived blocking grid travels with the map, and the own position is free.
    expect(map.solid).toHaveLength(map.h);
    expect(canStand(world, hello.cfg.x, hello.cfg.y)).toBe(true);
    expect(world.storeyOfY(hello.cfg.y)).toBe(0);
  });

  it('tells everybody who arrives and who leaves; the newcomer finds the others in its roster', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    // A tick has run for Ann (her area count came) before Bob arrives. The
    // entrance is in the lounge, the third area.
    expect(await ann.socket.next('ac')).toEqual({ t: 'ac', c: [0, 0, 1, 0, 0, 0] });
    const bob = await enter(port, 'Bob');
    expect(await ann.socket.next('ac')).toEqual({ t: 'ac', c: [0, 0, 2, 0, 0, 0] });
    expect(bob.hello.roster.map((p) => p.n).sort()).toEqual(['Ann', 'Bob']);
    expect(await ann.socket.next('p')).toMatchObject({ a: [{ id: bob.id, n: 'Bob', s: 'available', r: 'member' }] });
    // Both avatars reach the other's page.
    expect((await ann.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === bob.id))).m).toBeDefined();
    bob.socket.send({ t: 'bye' });
    expect(await bob.socket.closed).toEqual({ code: 1000, reason: 'bye' });
    expect(await ann.socket.next('p', (m) => m.d !== undefined)).toMatchObject({ d: [bob.id] });
    expect(await ann.socket.next('w', (m) => m.l !== undefined)).toMatchObject({ l: [bob.id] });
  });
});

describe('who may hold a socket', () => {
  it('a second socket of the same account closes the first with 4001; the person stays once', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    await ann.socket.next('p');
    const again = await TestSocket.open(port, bob.client.cookie);
    sockets.push(again);
    expect(await bob.socket.closed).toMatchObject({ code: 4001 });
    const hello = await again.next('hello');
    expect(hello.roster.map((p) => p.id).sort()).toEqual([ann.id, bob.id].sort());
    // Ann never saw Bob leave.
    await ann.socket.settle(1);
    expect(ann.socket.all('p').some((m) => m.d?.includes(bob.id))).toBe(false);
  });

  it('refuses an upgrade without a session, and one from another site', async () => {
    const { port } = await start();
    const { client } = await quickPerson(port, 'Ann');
    await expect(TestSocket.open(port, '')).rejects.toThrow('401');
    await expect(TestSocket.open(port, client.cookie, 'space=default', { Origin: 'https://elsewhere.example' })).rejects.toThrow('403');
  });

  it.each([
    ['while connected', true],
    ['when connecting afterwards', false],
  ])('an expired guest pass closes with 4003 "guest pass expired" (%s)', async (_what, early) => {
    const { port, clock } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const made = await admin.post('/api/invites', { role: 'guest', maxUses: 1, hours: 1 }, { 'X-Space': slug });
    const token = new URL(String(made.body['path']), 'http://x').searchParams.get('invite');
    const gus = new Client(port);
    expect((await gus.post('/api/join', { invite: token, name: 'Gus' })).status).toBe(200);
    let socket: TestSocket | null = null;
    if (early) {
      socket = await TestSocket.open(port, gus.cookie, `space=${slug}`);
      sockets.push(socket);
      expect((await socket.next('hello')).role).toBe('guest');
    }
    clock.advance(3600_000 + 1);
    if (!socket) {
      socket = await TestSocket.open(port, gus.cookie, `space=${slug}`);
      sockets.push(socket);
    }
    expect(await socket.closed).toEqual({ code: 4003, reason: 'guest pass expired' });
  });

  it('a member removed from the space is closed with 4003, not as an expired guest', async () => {
    const { port, service } = await start();
    const ann = await enter(port, 'Ann');
    service.db.prepare('DELETE FROM memberships WHERE user_id = ?').run(ann.id);
    const closed = await ann.socket.closed;
    expect(closed.code).toBe(4003);
    expect(closed.reason).not.toBe('guest pass expired');
  });

  it('a space one does not belong to closes with 4003 before any greeting', async () => {
    const { port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const { client } = await quickPerson(port, 'Bob');
    const socket = await TestSocket.open(port, client.cookie, `space=${slug}`);
    sockets.push(socket);
    expect((await socket.closed).code).toBe(4003);
    expect(socket.messages).toEqual([]);
  });
});

describe('a link that died without a close', () => {
  it('is cut when it answers nothing, not even a ping, and its person leaves; a page that answers pings stays', async () => {
    const { service, clock } = await start();
    // An office socket server on the same storage whose ping rounds the test runs itself.
    const server = createServer();
    const realtime = new Realtime({ db: service.db, now: clock.now, log: () => undefined, presence: service.presence });
    server.on('upgrade', (req, socket, head: Buffer) => {
      realtime.upgrade(req, socket, head);
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    const port = (server.address() as AddressInfo).port;
    try {
      const ann = await quickPerson(service.running.port, 'Ann');
      const bob = await quickPerson(service.running.port, 'Bob');
      const live = await TestSocket.open(port, ann.client.cookie);
      const dead = await TestSocket.open(port, bob.client.cookie, undefined, {}, { autoPong: false });
      sockets.push(live, dead);
      await live.next('p', (m) => m.a?.some((p) => p.id === bob.id) === true);
      const pinged = (s: TestSocket) =>
        new Promise<void>((resolve) => {
          s.ws.once('ping', () => {
            resolve();
          });
        });
      const pings = [pinged(live), pinged(dead)];
      realtime.checkLiveness();
      await Promise.all(pings);
      // A ping of Ann's own, answered: the service has read her pong before it.
      await new Promise<void>((resolve) => {
        live.ws.once('pong', () => {
          resolve();
        });
        live.ws.ping();
      });
      realtime.checkLiveness();
      expect((await dead.closed).code).toBe(1006);
      expect(await live.next('p', (m) => m.d?.includes(bob.id) === true)).toEqual({ t: 'p', d: [bob.id] });
      expect(service.presence.isOnline(bob.id)).toBe(false);
      await live.settle(1);
      expect(live.ws.readyState).toBe(WebSocket.OPEN);
    } finally {
      await realtime.close();
      await new Promise((resolve) => server.close(resolve));
    }
  });
});

describe('movement', () => {
  it('acknowledges input with the position and streams it to those whose view covers the mover', async () => {
    const { service, port, clock } = await start();
    // 64 cells wide: 1024 pixels, eight 128-pixel interest cells.
    useMap(service.db, openMap(64, 6, { spawn: { x: 2, y: 2 } }));
    const near = await enter(port, 'Near');
    const far = await enter(port, 'Far');
    const bob = await enter(port, 'Bob');
    expect(bob.hello.cfg).toMatchObject({ x: 40, y: 40 });
    near.socket.send({ t: 'view', n: 1 });
    await near.socket.settle(1);

    bob.socket.send({ t: 'in', s: 1, x: 1, y: 0 });
    expect(await bob.socket.next('a')).toEqual({ t: 'a', s: 1, x: 40, y: 40 });
    let at: [number, number] = [40, 40];
    const seenNear: number[] = [];
    for (let s = 2; s <= 4; s++) {
      at = await step(clock, 1000, far.socket, bob.id, at);
      bob.socket.send({ t: 'in', s, x: 1, y: 0 });
      expect(await bob.socket.next('a', (m) => m.s === s)).toEqual({ t: 'a', s, x: 40 + 80 * (s - 1), y: 40 });
      await near.socket.settle(s);
      for (const w of near.socket.all('w')) for (const e of w.m ?? []) if (e[0] === bob.id) seenNear.push(e[1]);
    }
    // Radius 1 around cell 0 reaches cell 1 (x < 256): 120 and 200 were
    // seen, 280 was not, and Bob left Near's view then.
    expect(seenNear).toContain(200);
    expect(seenNear.every((x) => x < 256)).toBe(true);
    expect(near.socket.all('w').some((w) => w.l?.includes(bob.id))).toBe(true);
    expect(at).toEqual([280, 40]);
    // Moving right, walking: facing 2, dx + 1 = 2, dy + 1 = 1.
    const last = far.socket.all('w').flatMap((w) => w.m ?? []).filter((e) => e[0] === bob.id).at(-1);
    expect(last?.[3]).toBe(2 | (2 << 2) | (1 << 4));
  });

  it('walks a person along a route it finds itself, around walls, and says when there is none', async () => {
    const { service, port, clock } = await start();
    const rows = [
      '####################',
      '#........#.........#',
      '#........#.........#',
      '#........#.........#',
      '#..................#',
      '#........#.........#',
      '####################',
    ];
    // A closed box on the right: cells (17..18, 1..2) walled off.
    const boxed = rows.map((r, y) => (y === 3 ? `${r.slice(0, 16)}###${r.slice(19)}` : y === 1 || y === 2 ? `${r.slice(0, 16)}#..#` : r));
    const map = fixtureMap(boxed, { spawn: { x: 2, y: 2 } });
    useMap(service.db, map);
    const world = new WorldMap(map);
    const watcher = await enter(port, 'Watcher');
    const bob = await enter(port, 'Bob');

    bob.socket.send({ t: 'go', x: 17, y: 1 });
    expect(await bob.socket.next('go')).toEqual({ t: 'go', ok: false });
    bob.socket.send({ t: 'go', x: 14, y: 2 });
    expect(await bob.socket.next('go')).toEqual({ t: 'go', ok: true });
    const path: [number, number][] = [[40, 40]];
    let at: [number, number] = [40, 40];
    for (let i = 0; i < 40 && Math.hypot(at[0] - 232, at[1] - 40) > 6; i++) {
      at = await step(clock, 500, watcher.socket, bob.id, at);
      path.push(at);
    }
    expect(Math.hypot(at[0] - 232, at[1] - 40)).toBeLessThanOrEqual(6);
    for (const [x, y] of path) expect(canStand(world, x, y)).toBe(true);
    // The way round the wall (column 9) through its gap is checked step by
    // step in the route tests; here the walk arrives, standing free all along.
    // The walker's page was told the turns and the stop.
    await bob.socket.next('self', (m) => m.dx === 0 && m.dy === 0);
    expect(bob.socket.all('self').length).toBeGreaterThanOrEqual(3);
  });

  it('sync sends the own place and every avatar in view again', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    await ann.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === bob.id));
    ann.socket.send({ t: 'sync' });
    expect(await ann.socket.next('self')).toMatchObject({ x: ann.hello.cfg.x, y: ann.hello.cfg.y });
    await ann.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === bob.id));
  });
});

describe('office chat', () => {
  it('is stored, sent to everybody with its id, and comes back in the next greeting', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    // Refused: empty, too long, control characters, conversation scope
    // without a conversation.
    for (const text of ['   ', 'x'.repeat(501), 'bell\u0007']) ann.socket.send({ t: 'chat', sc: 'o', text });
    ann.socket.send({ t: 'chat', sc: 'g', text: 'nobody hears this' });
    ann.socket.send({ t: 'chat', sc: 'o', text: 'Hello team\nsecond line', mentions: [bob.id, bob.id, 999] });
    const got = await bob.socket.next('c');
    expect(got).toMatchObject({ sc: 'o', f: ann.id, x: 'Hello team\nsecond line', mentions: [bob.id] });
    expect(typeof got.id).toBe('number');
    expect((await ann.socket.next('c')).id).toBe(got.id);
    bob.socket.send({ t: 'chat', sc: 'o', text: 'Hi!', reply: got.id });
    const reply = await ann.socket.next('c', (m) => m.x === 'Hi!');
    expect(reply).toMatchObject({ reply: got.id, replyAuthor: ann.id });
    await bob.socket.next('c', (m) => m.x === 'Hi!');
    expect(bob.socket.all('c')).toHaveLength(2);

    bob.socket.close();
    await bob.socket.closed;
    const again = await TestSocket.open(port, bob.client.cookie);
    sockets.push(again);
    const hello = await again.next('hello');
    expect(hello.chat).toEqual([
      { id: got.id, sc: 'o', f: ann.id, n: 'Ann', x: 'Hello team\nsecond line', ts: got.ts, mentions: [bob.id] },
      { id: reply.id, sc: 'o', f: bob.id, n: 'Bob', x: 'Hi!', ts: reply.ts, reply: got.id, replyAuthor: ann.id },
    ]);
  });
});

describe('locked rooms', () => {
  const room = { id: 'den', name: 'Den', kind: 'room' as const, x: 1, y: 1, w: 5, h: 4 };

  it.each([
    ['let in', true, 'ok'],
    ['declined', false, 'no'],
  ] as const)('a knock on a locked room is answered from inside (%s)', async (_what, letIn, answer) => {
    const { service, port, clock } = await start();
    useMap(service.db, fixtureMap(ROOM_AND_HALL, { spawn: { x: 3, y: 3 }, areas: [room] }));
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'lock', b: true });
    expect(await ann.socket.next('deny')).toEqual({ t: 'deny', d: [], lk: [0] });
    const bob = await enter(port, 'Bob');
    // Bob arrives at the spawn inside the room, which is locked against him:
    // he may walk out but not back in.
    expect(bob.hello.cfg).toMatchObject({ lk: [0], deny: [0] });
    bob.socket.send({ t: 'in', s: 1, x: 0, y: 1 });
    await bob.socket.next('a');
    let at: [number, number] = [bob.hello.cfg.x, bob.hello.cfg.y];
    for (let s = 2; at[1] < 110; s++) {
      at = await step(clock, 500, ann.socket, bob.id, at);
      bob.socket.send({ t: 'in', s, x: 0, y: 1 });
      await bob.socket.next('a', (m) => m.s === s);
    }
    bob.socket.send({ t: 'in', s: 100, x: 0, y: -1 });
    await bob.socket.next('a', (m) => m.s === 100);
    clock.advance(1000);
    bob.socket.send({ t: 'in', s: 101, x: 0, y: 0 });
    // Stopped at the doorway: the body may not overlap the room's cells (y < 80).
    expect((await bob.socket.next('a', (m) => m.s === 101)).y).toBe(83);

    bob.socket.send({ t: 'knock', n: 0 });
    expect(await bob.socket.next('knr')).toEqual({ t: 'knr', st: 'wait', a: 'Den' });
    expect(await ann.socket.next('knk')).toEqual({ t: 'knk', id: bob.id, n: 'Bob', a: 'Den' });
    ann.socket.send({ t: 'kans', id: bob.id, b: letIn });
    expect(await bob.socket.next('knr', (m) => m.st !== 'wait')).toEqual({ t: 'knr', st: answer, a: 'Den' });
    if (letIn) {
      expect(await bob.socket.next('deny')).toEqual({ t: 'deny', d: [], lk: [0] });
      bob.socket.send({ t: 'in', s: 102, x: 0, y: -1 });
      await bob.socket.next('a', (m) => m.s === 102);
      clock.advance(500);
      bob.socket.send({ t: 'in', s: 103, x: 0, y: 0 });
      expect((await bob.socket.next('a', (m) => m.s === 103)).y).toBeLessThan(80);
    }
  });

  it('a lock is kept by the people inside and released when the room empties', async () => {
    const { service, port } = await start();
    useMap(service.db, fixtureMap(ROOM_AND_HALL, { spawn: { x: 3, y: 3 }, areas: [room] }));
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    // Bob is inside too: he may come and go.
    ann.socket.send({ t: 'lock', b: true });
    expect(await bob.socket.next('deny')).toEqual({ t: 'deny', d: [], lk: [0] });
    ann.socket.send({ t: 'bye' });
    bob.socket.send({ t: 'bye' });
    await bob.socket.closed;
    const cyd = await enter(port, 'Cyd');
    expect(cyd.hello.cfg).toMatchObject({ lk: [], deny: [] });
  });
});

describe('bad input', () => {
  it('drops what is not a message and keeps the socket and the others working', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    const bad: (string | Buffer)[] = [
      'not json',
      '[1,2]',
      '{"t":42}',
      '{"t":"nope"}',
      '{"t":"in","s":1,"x":2,"y":0}',
      '{"t":"in","s":"1","x":1,"y":0}',
      '{"t":"go","x":-1,"y":3}',
      '{"t":"chat","sc":"o","text":7}',
      '{"t":"st","v":"sleeping"}',
      '{"t":"emo","n":9}',
      '{"t":"__proto__"}',
      JSON.stringify({ t: 'chat', sc: 'o', text: 'x'.repeat(20_000) }),
      Buffer.from([1, 2, 3]),
    ];
    for (const frame of bad) ann.socket.ws.send(frame);
    await ann.socket.settle(7);
    await bob.socket.settle(8);
    const caused = ann.socket.messages.filter((m) => m.t === 'a' || m.t === 'c' || m.t === 'go' || (m.t === 'p' && m.a?.some((p) => p.id === ann.id)));
    expect(caused).toEqual([]);
    expect(bob.socket.all('p').filter((m) => m.a?.some((p) => p.id === ann.id))).toEqual([]);
  });

  it('drops a flood beyond the per-socket rate and serves the socket again once it calms down', async () => {
    const { port, clock } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    for (let c = 1; c <= 500; c++) ann.socket.send({ t: 'ping', c });
    bob.socket.send({ t: 'ping', c: 1000 });
    await bob.socket.next('pong');
    await ann.socket.next('pong', (m) => m.c === FRAME_BURST);
    clock.advance(5000);
    ann.socket.send({ t: 'ping', c: 9999 });
    await ann.socket.next('pong', (m) => m.c === 9999);
    expect(ann.socket.all('pong').length).toBeLessThanOrEqual(FRAME_BURST + 1);
  });

  it('closes a socket with 1009 for a frame beyond what it may buffer', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'note', text: 'x'.repeat(HARD_FRAME_LIMIT) });
    expect((await ann.socket.closed).code).toBe(1009);
  });
});

describe('a service restart', () => {
  it('closes the sockets; the reconnect gets a fresh greeting with nothing twice', async () => {
    const first = await startTestService();
    const root = first.root;
    let second: Awaited<ReturnType<typeof startService>> | null = null;
    const db2 = { handle: null as ReturnType<typeof openDatabase> | null };
    try {
      const ann = await enter(first.running.port, 'Ann');
      const bob = await enter(first.running.port, 'Bob');
      ann.socket.send({ t: 'chat', sc: 'o', text: 'before the restart' });
      await bob.socket.next('c');
      await first.running.close();
      first.db.close();
      expect((await ann.socket.closed).code).toBe(1012);

      db2.handle = openDatabase(join(root, 'data'));
      second = await startService({ port: 0, bundleDir: join(root, 'bundle'), db: db2.handle, log: () => undefined, dev: true, openJoin: true });
      const hellos: HelloMessage[] = [];
      for (const who of [ann, bob]) {
        const socket = await TestSocket.open(second.port, who.client.cookie);
        sockets.push(socket);
        hellos.push(await socket.next('hello'));
      }
      const last = hellos[1];
      expect(last?.roster.map((p) => p.n).sort()).toEqual(['Ann', 'Bob']);
      expect(last?.chat.map((m) => m.x)).toEqual(['before the restart']);
    } finally {
      for (const s of sockets.splice(0)) s.close();
      await second?.close();
      db2.handle?.close();
      rmSync(root, { recursive: true, force: true });
    }
  });
});
