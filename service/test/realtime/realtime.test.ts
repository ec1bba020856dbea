// The office socket itself: who may open and hold it, dead links, bad
// input, and a service restart.
import { rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import WebSocket from 'ws';
import { describe, expect, it } from 'vitest';
import type { HelloMessage } from '@zarn/contract';
import { startService } from '../../src/service';
import { openDatabase } from '../../src/storage/db';
import { FRAME_BURST, HARD_FRAME_LIMIT, Realtime } from '../../src/realtime/realtime';
import { Client, signUpWithSpace, startTestService } from '../testing/helpers';
import { quickPerson, socketTests, TestSocket } from '../testing/realtimeSocket';

const { sockets, start, enter } = socketTests();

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
      '{"t":"go","x":1.5,"y":3}',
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
    const caused = ann.socket.messages.filter(
      (m) => m.t === 'a' || m.t === 'c' || m.t === 'go' || (m.t === 'p' && m.a?.some((p) => p.id === ann.id)),
    );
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
      second = await startService({
        port: 0,
        bundleDir: join(root, 'bundle'),
        db: db2.handle,
        log: () => undefined,
        dev: true,
        openJoin: true,
      });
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
