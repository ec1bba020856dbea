import { afterEach, describe, expect, it } from 'vitest';
import { WorldMap } from '@zarn/world';
import { demoMap } from '../src/maps/demoMap';
import { FakeClock, startTestService, type TestService } from './helpers';
import { openMap, quickPerson, step, TestSocket, useMap } from './realtimeSocket';

const services: TestService[] = [];
const sockets: TestSocket[] = [];
afterEach(async () => {
  for (const s of sockets.splice(0)) s.close();
  for (const service of services.splice(0)) await service.stop();
});

async function start() {
  const clock = new FakeClock();
  const service = await startTestService({ clock });
  services.push(service);
  return { service, port: service.running.port, clock };
}

async function open(port: number, person: { client: { cookie: string }; id: number }) {
  const socket = await TestSocket.open(port, person.client.cookie);
  sockets.push(socket);
  const hello = await socket.next('hello');
  return { socket, id: person.id, hello };
}

async function enter(port: number, name: string) {
  return open(port, await quickPerson(port, name));
}

/** Two people who see each other. */
async function pair(port: number) {
  const ann = await enter(port, 'Ann');
  const bob = await enter(port, 'Bob');
  await ann.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === bob.id));
  await bob.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === ann.id));
  return { ann, bob };
}

describe('status, note and hand', () => {
  it('reach everybody as person records; a note is trimmed and at most 60 characters', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'st', v: 'busy' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, s: 'busy' }] });
    ann.socket.send({ t: 'note', text: 'x'.repeat(61) });
    ann.socket.send({ t: 'note', text: '  Lunch  ' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, m: 'Lunch' }] });
    ann.socket.send({ t: 'hand', b: true });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, h: 1 }] });
  });

  it('an invisible person leaves the others\' roster and view, and cannot be found or waved at', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'st', v: 'invisible' });
    expect(await bob.socket.next('p')).toEqual({ t: 'p', d: [ann.id] });
    expect(await bob.socket.next('w', (m) => m.l !== undefined)).toEqual({ t: 'w', l: [ann.id] });
    expect(await ann.socket.next('p', (m) => m.a?.[0]?.id === ann.id)).toMatchObject({ a: [{ id: ann.id, s: 'invisible' }] });
    bob.socket.send({ t: 'loc', id: ann.id });
    expect(await bob.socket.next('loc')).toEqual({ t: 'loc', ok: false });
    bob.socket.send({ t: 'wave', id: ann.id });
    expect(await bob.socket.next('wvr')).toEqual({ t: 'wvr', id: ann.id, st: 'offline' });
    ann.socket.send({ t: 'st', v: 'available' });
    expect(await bob.socket.next('p')).toMatchObject({ a: [{ id: ann.id, s: 'available' }] });
    await bob.socket.next('w', (m) => (m.m ?? []).some((e) => e[0] === ann.id));
    bob.socket.send({ t: 'loc', id: ann.id });
    expect(await bob.socket.next('loc')).toEqual({ t: 'loc', ok: true, x: ann.hello.cfg.x, y: ann.hello.cfg.y });
  });
});

describe('gestures', () => {
  it.each([
    ['available', 'ok'],
    ['busy', 'busy'],
    ['away', 'away'],
    ['invisible', 'offline'],
  ] as const)('a wave at someone %s answers "%s"; only an available person gets the wave', async (status, answer) => {
    const { port, service } = await start();
    useMap(service.db, openMap(40, 10));
    const { ann, bob } = await pair(port);
    if (status !== 'available') {
      bob.socket.send({ t: 'st', v: status });
      await ann.socket.next('p');
    }
    ann.socket.send({ t: 'wave', id: bob.id });
    expect(await ann.socket.next('wvr')).toEqual({ t: 'wvr', id: bob.id, st: answer });
    await bob.socket.settle(1);
    expect(bob.socket.all('wv')).toEqual(answer === 'ok' ? [{ t: 'wv', from: ann.id, n: 'Ann' }] : []);
  });

  it('a wave at nobody here answers "offline"', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'wave', id: 424242 });
    expect(await ann.socket.next('wvr')).toEqual({ t: 'wvr', id: 424242, st: 'offline' });
  });

  it('an emote goes to those who see the person, not back to them', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'emo', n: 3 });
    expect(await bob.socket.next('e')).toEqual({ t: 'e', id: ann.id, v: 3 });
    await ann.socket.settle(1);
    expect(ann.socket.all('e')).toEqual([]);
  });

  it.each([
    ['both play the wave emote', { t: 'emo', n: 1 }],
    ['both wave at each other', null],
  ])('two people close together high-five when %s', async (_what, gesture) => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send(gesture ?? { t: 'wave', id: bob.id });
    if (gesture) await bob.socket.next('e');
    else await bob.socket.next('wv');
    bob.socket.send(gesture ?? { t: 'wave', id: ann.id });
    const seen = [await ann.socket.next('hf'), await bob.socket.next('hf')];
    for (const hf of seen) {
      expect([hf.a.id, hf.b.id].sort()).toEqual([ann.id, bob.id].sort());
      // They stand on the same spot: they step apart to either side of it
      // and face each other.
      expect(hf.a).toMatchObject({ id: bob.id, x: 232, y: 184, tx: 226, ty: 184, dir: 2 });
      expect(hf.b).toMatchObject({ id: ann.id, x: 232, y: 184, tx: 238, ty: 184, dir: 1 });
      expect(hf).toMatchObject({ fx: 232, fy: 170 });
    }
  });

  it('a lead request reaches the person asked', async () => {
    const { port } = await start();
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'lead', id: bob.id });
    expect(await bob.socket.next('lreq')).toEqual({ t: 'lreq', from: ann.id, n: 'Ann' });
  });
});

describe('following', () => {
  it('walks the follower after the leader until it steers itself', async () => {
    const { port, clock, service } = await start();
    useMap(service.db, openMap(40, 10, { spawn: { x: 3, y: 4 } }));
    const { ann, bob } = await pair(port);
    bob.socket.send({ t: 'fol', id: ann.id });
    expect(await bob.socket.next('fol')).toEqual({ t: 'fol', id: ann.id, n: 'Ann' });
    ann.socket.send({ t: 'in', s: 1, x: 1, y: 0 });
    await ann.socket.next('a');
    let annAt: [number, number] = [ann.hello.cfg.x, ann.hello.cfg.y];
    for (let s = 2; s <= 5; s++) {
      annAt = await step(clock, 500, bob.socket, ann.id, annAt);
      ann.socket.send({ t: 'in', s, x: s === 5 ? 0 : 1, y: 0 });
      await ann.socket.next('a', (m) => m.s === s);
    }
    expect(annAt[0]).toBe(ann.hello.cfg.x + 160);
    let bobAt: [number, number] = [bob.hello.cfg.x, bob.hello.cfg.y];
    for (let i = 0; i < 40 && Math.hypot(bobAt[0] - annAt[0], bobAt[1] - annAt[1]) > 24; i++) {
      bobAt = await step(clock, 500, ann.socket, bob.id, bobAt);
    }
    expect(Math.hypot(bobAt[0] - annAt[0], bobAt[1] - annAt[1])).toBeLessThanOrEqual(24);
    expect(bobAt[0]).toBeGreaterThan(bob.hello.cfg.x + 100);
    bob.socket.send({ t: 'in', s: 1, x: 0, y: 1 });
    expect(await bob.socket.next('fol', (m) => m.id === 0)).toEqual({ t: 'fol', id: 0 });
  });
});

describe('places', () => {
  it('home goes to one\'s assigned desk, else to the entrance; the desk check says who is at their desk', async () => {
    const { port, service } = await start();
    const annPerson = await quickPerson(port, 'Ann');
    useMap(service.db, demoMap(null, { id: annPerson.id, name: 'Ann' }));
    const ann = await open(port, annPerson);
    const bob = await enter(port, 'Bob');
    ann.socket.send({ t: 'desk_check', id: 1 });
    expect(await ann.socket.next('desk_check')).toEqual({ t: 'desk_check', id: 1, at: false });
    ann.socket.send({ t: 'home' });
    expect(await ann.socket.next('home')).toEqual({ t: 'home', k: 'desk' });
    const jump = await ann.socket.next('self');
    expect(jump).toMatchObject({ tp: true });
    // In front of the first desk (cells 12..13, row 2), where its chair is.
    expect(jump.x).toBeGreaterThanOrEqual(192);
    expect(jump.x).toBeLessThanOrEqual(224);
    expect(jump.y).toBeGreaterThan(48);
    expect(jump.y).toBeLessThan(64);
    ann.socket.send({ t: 'desk_check', id: 2 });
    expect(await ann.socket.next('desk_check')).toEqual({ t: 'desk_check', id: 2, at: true });
    bob.socket.send({ t: 'home' });
    expect(await bob.socket.next('home')).toEqual({ t: 'home', k: 'spawn' });
  });

  it('stepping onto the stairs takes one to the other storey, beside the stairs there', async () => {
    const { port, clock, service } = await start();
    useMap(service.db, demoMap());
    const { ann, bob } = await pair(port);
    const world = new WorldMap(ann.hello.map);
    ann.socket.send({ t: 'go', x: 2, y: 13 });
    expect(await ann.socket.next('go')).toEqual({ t: 'go', ok: true });
    let at: [number, number] = [ann.hello.cfg.x, ann.hello.cfg.y];
    for (let i = 0; i < 40 && world.storeyOfY(at[1]) === 0; i++) at = await step(clock, 500, bob.socket, ann.id, at);
    const jump = await ann.socket.next('self', (m) => m.tp === true);
    expect(world.storeyOfY(jump.y)).toBe(1);
    // Within the 12 pixels round the upstairs stairs (cells 2..3, rows 17..18)
    // that the page's storey trip looks for.
    expect(jump.x).toBeGreaterThanOrEqual(32 - 12);
    expect(jump.x).toBeLessThanOrEqual(64 + 12);
    expect(jump.y).toBeGreaterThan(304);
    expect(jump.y).toBeLessThanOrEqual(304 + 12);
    expect(at[1]).toBe(jump.y);
  });

  it.each([
    ['a door to another space tells the page which door', { t: 'gate', x: 6, y: 2, w: 2, h: 1, space: 'elsewhere' }, 'gate'],
    ['a portal takes one to its destination', { t: 'portal', x: 6, y: 2, to: { x: 15, y: 6 } }, 'self'],
  ] as const)('%s', async (_what, prop, answer) => {
    const { port, clock, service } = await start();
    useMap(service.db, openMap(20, 10, { spawn: { x: 2, y: 2 }, props: [{ t: 'plant', x: 1, y: 8 }, prop] }));
    const { ann, bob } = await pair(port);
    ann.socket.send({ t: 'go', x: 6, y: 2 });
    await ann.socket.next('go');
    let at: [number, number] = [ann.hello.cfg.x, ann.hello.cfg.y];
    for (let i = 0; i < 10 && at[0] < 96; i++) at = await step(clock, 500, bob.socket, ann.id, at);
    if (answer === 'gate') {
      expect(await ann.socket.next('gate')).toEqual({ t: 'gate', i: 1 });
    } else {
      expect(await ann.socket.next('self', (m) => m.tp === true)).toMatchObject({ x: 248, y: 104, tp: true });
    }
  });

  it('using a note opens it; something out of reach opens nothing', async () => {
    const { port, service } = await start();
    useMap(service.db, openMap(20, 10, { spawn: { x: 3, y: 3 }, props: [
      { t: 'note', x: 4, y: 3, label: 'Hi', data: 'Welcome aboard' },
      { t: 'note', x: 15, y: 7, label: 'Far', data: 'Out of reach' },
    ] }));
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'use', x: 15, y: 7 });
    ann.socket.send({ t: 'use', x: 4, y: 3 });
    expect(await ann.socket.next('obj')).toEqual({ t: 'obj', k: 'note', l: 'Hi', d: 'Welcome aboard' });
    expect(ann.socket.all('obj')).toHaveLength(1);
  });
});
