// Rooms and objects: locks, knocks, people counts per area, using objects.
import { describe, expect, it } from 'vitest';
import { officeTests } from '../../testing/office';
import { fixtureMap, openMap, ROOM_AND_HALL, socketTests, step, useMap } from '../../testing/realtimeSocket';

const { start, enter } = socketTests();
const { office } = officeTests();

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

describe('places', () => {
  it('using a note opens it; something out of reach opens nothing', async () => {
    const { port, service } = await start();
    useMap(
      service.db,
      openMap(20, 10, {
        spawn: { x: 3, y: 3 },
        props: [
          { t: 'note', x: 4, y: 3, label: 'Hi', data: 'Welcome aboard' },
          { t: 'note', x: 15, y: 7, label: 'Far', data: 'Out of reach' },
        ],
      }),
    );
    const ann = await enter(port, 'Ann');
    ann.socket.send({ t: 'use', x: 15, y: 7 });
    ann.socket.send({ t: 'use', x: 4, y: 3 });
    expect(await ann.socket.next('obj')).toEqual({ t: 'obj', k: 'note', l: 'Hi', d: 'Welcome aboard' });
    expect(ann.socket.all('obj')).toHaveLength(1);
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

describe('knocking', () => {
  // A members-only room with a door into the hall below.
  const map = fixtureMap(ROOM_AND_HALL, {
    spawn: { x: 9, y: 7 },
    areas: [{ id: 'den', name: 'Den', kind: 'room', x: 1, y: 1, w: 5, h: 4, access: { mode: 'members' } }],
  });

  it("is for those the lock keeps out, not a guest the room's access keeps out", () => {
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
