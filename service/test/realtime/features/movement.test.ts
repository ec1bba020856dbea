// Movement over the office socket: input, guided walks, following, lead
// requests, going home, stairs.
import { describe, expect, it } from 'vitest';
import { canStand, type MapRecord, WorldMap } from '@zarn/world';
import { demoMap } from '../../../src/maps/demoMap';
import { officeTests } from '../../testing/office';
import { fixtureMap, openMap, quickPerson, socketTests, step, useMap } from '../../testing/realtimeSocket';

const { start, open, enter, pair } = socketTests();
const { office } = officeTests();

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
    const last = far.socket
      .all('w')
      .flatMap((w) => w.m ?? [])
      .filter((e) => e[0] === bob.id)
      .at(-1);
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

  it.each([
    [-1, 2],
    [2, -1],
    [20, 2],
    [2, 6],
  ])('answers a go to cell (%i, %i), off the map, with ok: false', async (x, y) => {
    const { service, port } = await start();
    useMap(service.db, openMap(20, 6, { spawn: { x: 2, y: 2 } }));
    const bob = await enter(port, 'Bob');
    bob.socket.send({ t: 'go', x, y });
    expect(await bob.socket.next('go')).toEqual({ t: 'go', ok: false });
  });

  // Answers to `n` go, in order, for a cell that can be reached.
  async function goes(socket: Awaited<ReturnType<typeof enter>>['socket'], n: number): Promise<boolean[]> {
    for (let i = 0; i < n; i++) socket.send({ t: 'go', x: 10 + (i % 2), y: 3 });
    const answers: boolean[] = [];
    for (let i = 0; i < n; i++) answers.push((await socket.next('go')).ok);
    return answers;
  }

  it('searches routes for a person within a budget that refills, and answers the rest with ok: false', async () => {
    const { service, port, clock } = await start();
    useMap(service.db, openMap(20, 6, { spawn: { x: 2, y: 2 } }));
    const bob = await enter(port, 'Bob');
    expect(await goes(bob.socket, 6)).toEqual([true, true, true, true, false, false]);
    clock.advance(1000);
    expect(await goes(bob.socket, 2)).toEqual([true, false]);
  });

  it('searches routes for the whole office within a budget', async () => {
    const { service, port, clock } = await start();
    useMap(service.db, openMap(20, 6, { spawn: { x: 2, y: 2 } }));
    const people = [];
    for (const name of ['A', 'B', 'C', 'D', 'E']) people.push(await enter(port, name));
    const sixth = await enter(port, 'F');
    const answers = [];
    for (const person of [...people, sixth]) answers.push(...(await goes(person.socket, 4)));
    // 20 searches at once for the office; the sixth person's wait.
    expect(answers.filter(Boolean)).toHaveLength(20);
    expect(answers.slice(20)).toEqual([false, false, false, false]);
    clock.advance(1000);
    expect(await goes(sixth.socket, 1)).toEqual([true]);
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

describe('gestures', () => {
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
  it("home goes to one's assigned desk, else to the entrance; the desk check says who is at their desk", async () => {
    const { port, service } = await start();
    const annPerson = await quickPerson(port, 'Ann');
    const map = demoMap(null, { id: annPerson.id, name: 'Ann' });
    useMap(service.db, map);
    const desk = map.props.find((p) => p.assign === annPerson.id);
    if (!desk) throw new Error('the map gives Ann no desk');
    const ann = await open(port, annPerson);
    const bob = await enter(port, 'Bob');
    ann.socket.send({ t: 'desk_check', id: 1 });
    expect(await ann.socket.next('desk_check')).toEqual({ t: 'desk_check', id: 1, at: false });
    ann.socket.send({ t: 'home' });
    expect(await ann.socket.next('home')).toEqual({ t: 'home', k: 'desk' });
    const jump = await ann.socket.next('self');
    expect(jump).toMatchObject({ tp: true });
    // In front of her desk (two cells wide), where its chair is: the row below it.
    expect(jump.x).toBeGreaterThanOrEqual(desk.x * 16);
    expect(jump.x).toBeLessThanOrEqual((desk.x + 2) * 16);
    expect(jump.y).toBeGreaterThan((desk.y + 1) * 16);
    expect(jump.y).toBeLessThan((desk.y + 2) * 16);
    ann.socket.send({ t: 'desk_check', id: 2 });
    expect(await ann.socket.next('desk_check')).toEqual({ t: 'desk_check', id: 2, at: true });
    bob.socket.send({ t: 'home' });
    expect(await bob.socket.next('home')).toEqual({ t: 'home', k: 'spawn' });
  });

  it('stepping onto the stairs takes one to the other storey, beside the stairs there', async () => {
    const { port, clock, service } = await start();
    const map = demoMap();
    useMap(service.db, map);
    const up = map.props.find((p) => p.t === 'stairs' && p.level === 1);
    const down = map.props.find((p) => p.t === 'stairs' && p.level === 0);
    if (!up || !down) throw new Error('the map has no stairs both ways');
    const { ann, bob } = await pair(port);
    const world = new WorldMap(ann.hello.map);
    ann.socket.send({ t: 'go', x: up.x, y: up.y });
    expect(await ann.socket.next('go')).toEqual({ t: 'go', ok: true });
    let at: [number, number] = [ann.hello.cfg.x, ann.hello.cfg.y];
    for (let i = 0; i < 40 && world.storeyOfY(at[1]) === 0; i++) at = await step(clock, 500, bob.socket, ann.id, at);
    const jump = await ann.socket.next('self', (m) => m.tp === true);
    expect(world.storeyOfY(jump.y)).toBe(1);
    // Within the 12 pixels round the stairs upstairs (2 × 2 cells, entered
    // from below) that the page's storey trip looks for.
    expect(down.rot ?? 0).toBe(0);
    expect(jump.x).toBeGreaterThanOrEqual(down.x * 16 - 12);
    expect(jump.x).toBeLessThanOrEqual((down.x + 2) * 16 + 12);
    expect(jump.y).toBeGreaterThan((down.y + 2) * 16);
    expect(jump.y).toBeLessThanOrEqual((down.y + 2) * 16 + 12);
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
