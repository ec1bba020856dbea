// The socket's own life: the greeting, keepalive, readiness.
import { describe, expect, it } from 'vitest';
import { canStand, WorldMap } from '@zarn/world';
import { demoMap } from '../../../src/maps/demoMap';
import { Client, signUpWithSpace } from '../../testing/helpers';
import { socketTests, TestSocket } from '../../testing/realtimeSocket';

const { sockets, start, enter } = socketTests();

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
    for (const kind of ['note', 'image', 'embed'] as const)
      expect(map.props.some((p) => p.t === kind && typeof p.data === 'string' && p.data !== '')).toBe(true);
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
    // entrance is in the reception.
    const { areas } = demoMap();
    const reception = areas.findIndex((a) => a.id === 'reception');
    const counts = (n: number) => areas.map((_, i) => (i === reception ? n : 0));
    expect(await ann.socket.next('ac')).toEqual({ t: 'ac', c: counts(1) });
    const bob = await enter(port, 'Bob');
    expect(await ann.socket.next('ac')).toEqual({ t: 'ac', c: counts(2) });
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
