import { afterEach, describe, expect, it } from 'vitest';
import { Client, type Json, servicesPerTest, signUp, signUpWithSpace, startTestService, type TestService } from '../testing/helpers';
import type { AreaRecord, PropRecord } from '@zarn/world';
import { openMap, TestSocket } from '../testing/realtimeSocket';
import { loadMap, saveMap } from '../../src/maps/maps';
import { findSpace } from '../../src/spaces/spaces';

const start = servicesPerTest();

const AVATAR = { sk: 2, co: 'frog' };
describe('creating spaces', () => {
  it('makes the creator its administrator under a slug made from the name, unique', async () => {
    const { port } = await start();
    const ann = new Client(port);
    await signUp(ann, 'ann@example.test', 'Ann');
    const names: [string, string][] = [
      ['Design Team', 'design-team'],
      ['  design   team! ', 'design-team-2'],
      ['Ünïcode Café', 'unicode-cafe'],
    ];
    for (const [name, slug] of names) {
      expect(await ann.post('/api/spaces', { space: name })).toMatchObject({ status: 200, body: { slug, name: name.trim() } });
    }
    const list = await ann.get('/api/spaces');
    expect(list.body).toEqual({
      spaces: [
        { slug: 'unicode-cafe', name: 'Ünïcode Café', icon: '', role: 'admin' },
        { slug: 'design-team-2', name: 'design   team!', icon: '', role: 'admin' },
        { slug: 'design-team', name: 'Design Team', icon: '', role: 'admin' },
      ],
      canCreate: false,
    });
  });

  it("never gives a created space the open space's slug, even while quick entry is off", async () => {
    const { port } = await start({ openJoin: false });
    const ann = new Client(port);
    await signUp(ann, 'ann@example.test', 'Ann');
    expect((await ann.post('/api/spaces', { space: 'Default' })).body).toEqual({ slug: 'default-2', name: 'Default' });
  });

  it('refuses beyond the limit with 409, and says so in canCreate', async () => {
    const { port } = await start({ spaceLimit: 1 });
    const ann = new Client(port);
    await signUp(ann, 'ann@example.test', 'Ann');
    expect((await ann.get('/api/me')).body['canCreate']).toBe(true);
    expect((await ann.post('/api/spaces', { space: 'One' })).status).toBe(200);
    expect(await ann.post('/api/spaces', { space: 'Two' })).toMatchObject({ status: 409, body: { code: 'limit' } });
    expect((await ann.get('/api/me')).body['canCreate']).toBe(false);
  });

  it('asks guests and quick-entry users for an account (403 "account")', async () => {
    const { port } = await start();
    const quick = new Client(port);
    await quick.post('/api/join', { name: 'Quick', avatar: AVATAR });
    expect(await quick.post('/api/spaces', { space: 'Mine' })).toMatchObject({ status: 403, body: { code: 'account' } });
  });

  it('with creation turned off answers 403 with a text and canCreate false', async () => {
    const { port } = await start({ spaceLimit: 0 });
    const ann = new Client(port);
    await signUp(ann, 'ann@example.test', 'Ann');
    const res = await ann.post('/api/spaces', { space: 'Mine' });
    expect(res).toMatchObject({ status: 403, body: { code: 'closed' } });
    expect(typeof res.body['error']).toBe('string');
    expect((await ann.get('/api/me')).body['canCreate']).toBe(false);
    expect((await new Client(port).get('/api/me')).body['canCreate']).toBe(false);
  });
});

describe("another space's data", () => {
  it('is refused to non-members, and /api/me falls back to an own space with denied', async () => {
    const { port } = await start();
    const ann = new Client(port);
    const team = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Team');
    const bob = new Client(port);
    const other = await signUpWithSpace(bob, 'bob@example.test', 'Bob', 'Other');
    const foreign = { 'X-Space': team.slug };

    expect(await bob.get('/api/members', foreign)).toMatchObject({ status: 403, body: { code: 'space' } });
    expect(await bob.post('/api/invites', { role: 'guest', maxUses: 1, hours: 1 }, foreign)).toMatchObject({
      status: 403,
      body: { code: 'space' },
    });
    expect(await bob.post('/api/gate', { i: 0 }, foreign)).toMatchObject({ status: 403, body: { code: 'space' } });
    expect(await bob.post('/api/spaces/team/join')).toMatchObject({ status: 403, body: { code: 'closed' } });

    const cases: [Record<string, string>, Json][] = [
      [foreign, { space: { slug: other.slug, name: 'Other' }, denied: true }],
      [{ 'X-Space': 'no-such-space' }, { space: { slug: other.slug, name: 'Other' }, denied: true }],
      [{ 'X-Space': 'Bad Slug' }, { space: { slug: other.slug, name: 'Other' }, denied: true }],
      [{ 'X-Space': other.slug }, { space: { slug: other.slug, name: 'Other' }, denied: false }],
      [{}, { space: { slug: other.slug, name: 'Other' }, denied: false }],
    ];
    for (const [headers, expected] of cases) expect((await bob.get('/api/me', headers)).body).toMatchObject(expected);
  });

  it('a user without spaces gets no space, denied when one was asked for', async () => {
    const { port } = await start();
    const ann = new Client(port);
    await signUp(ann, 'ann@example.test', 'Ann');
    const me = await ann.get('/api/me', { 'X-Space': 'default' });
    expect(me.body['denied']).toBe(true);
    expect(me.body).not.toHaveProperty('space');
  });
});

describe('POST /api/gate', () => {
  let service: TestService;
  const sockets: TestSocket[] = [];
  afterEach(async () => {
    for (const socket of sockets.splice(0)) socket.close();
    await service.stop();
  });

  // Every door is on cells (2, 2)-(3, 2); people enter the office at `spawn`, on the doors unless told otherwise.
  async function office(extra: { spawn?: { x: number; y: number }; areas?: AreaRecord[] } = {}) {
    service = await startTestService();
    const port = service.running.port;
    const ann = new Client(port);
    const a = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Alpha');
    const b = (await ann.post('/api/spaces', { space: 'Beta' })).body['slug'] as string;
    const gate = (more: Partial<PropRecord>): PropRecord => ({ t: 'gate', x: 2, y: 2, space: b, label: 'Beta', ...more });
    const props: PropRecord[] = [
      { t: 'desk', x: 6, y: 5 },
      gate({ guests: true, join: true }),
      gate({ join: true }),
      gate({ guests: true }),
      gate({}),
      gate({ space: 'nowhere', label: 'Gone' }),
    ];
    const alpha = findSpace(service.db, a.slug);
    if (!alpha) throw new Error('no space');
    saveMap(service.db, alpha.id, openMap(10, 8, { spawn: extra.spawn ?? { x: 2, y: 2 }, props, areas: extra.areas ?? [] }), Date.now());

    const link = async (role: string) => {
      const res = await ann.post('/api/invites', { role, maxUses: 5, hours: 24 }, { 'X-Space': a.slug });
      return new URL(res.body['path'] as string, 'http://x').searchParams.get('invite');
    };
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    await bob.post('/api/join', { invite: await link('member') });
    const gus = new Client(port);
    await gus.post('/api/join', { invite: await link('guest'), name: 'Gus', avatar: {} });
    for (const client of [ann, bob, gus]) {
      const socket = await TestSocket.open(port, client.cookie, `space=${a.slug}`);
      sockets.push(socket);
      await socket.next('hello');
    }
    const step = (client: Client, i: number) => client.post('/api/gate', { i }, { 'X-Space': a.slug });
    return { port, a: a.slug, b, ann, bob, gus, step };
  }

  it('opens a door only for someone standing on it, where they may be', async () => {
    const away = await office({ spawn: { x: 7, y: 3 } });
    for (const client of [away.ann, away.bob, away.gus])
      expect(await away.step(client, 1)).toMatchObject({ status: 403, body: { code: 'gate' } });
    expect(await away.bob.post(`/api/spaces/${away.b}/join`)).toMatchObject({ status: 403, body: { code: 'closed' } });
    expect((await away.bob.get('/api/me', { 'X-Space': away.b })).body['denied']).toBe(true);
    await service.stop();

    // Doors inside a room for administrators: the administrator goes through, a member who stands there anyway does not.
    const boss: AreaRecord = { id: 'boss', name: 'Boss', kind: 'room', x: 1, y: 1, w: 4, h: 3, access: { mode: 'admins' } };
    const locked = await office({ areas: [boss] });
    expect((await locked.step(locked.ann, 1)).body['mode']).toBe('go');
    expect(await locked.step(locked.bob, 1)).toMatchObject({ status: 403, body: { code: 'gate' } });
    expect((await locked.bob.get('/api/me', { 'X-Space': locked.b })).body['denied']).toBe(true);
  });

  it('answers each person the mode of each door, with the target and the door origin', async () => {
    const { a, b, ann, bob, gus, step } = await office();
    const expected: [string, Client, string[]][] = [
      ['ann (administrator of both)', ann, ['go', 'go', 'go', 'go', 'missing']],
      ['bob (member of Alpha)', bob, ['choose', 'join', 'guest', 'closed', 'missing']],
      ['gus (guest of Alpha)', gus, ['guest', 'account', 'guest', 'closed', 'missing']],
    ];
    for (const [who, client, modes] of expected) {
      const got: string[] = [];
      for (let i = 1; i <= 5; i++) got.push(String((await step(client, i)).body['mode']));
      expect({ who, got }).toEqual({ who, got: modes });
    }
    expect((await step(bob, 1)).body).toEqual({ mode: 'choose', slug: b, name: 'Beta', from: a });
    expect((await step(bob, 5)).body).toEqual({ mode: 'missing', slug: 'nowhere', name: 'Gone', from: a });
  });

  it.each([
    [0, 404, 'gate'],
    [6, 404, 'gate'],
  ])('prop %d is no door: %d %s', async (i, status, code) => {
    const { bob, step } = await office();
    expect(await step(bob, i)).toMatchObject({ status, body: { code } });
  });

  it('joining through a door works only after the door offered it', async () => {
    const { b, bob, step } = await office();
    expect(await bob.post(`/api/spaces/${b}/join`)).toMatchObject({ status: 403, body: { code: 'closed' } });
    // A guests-only door does not open membership.
    await step(bob, 3);
    expect((await bob.post(`/api/spaces/${b}/join`)).status).toBe(403);
    expect((await step(bob, 2)).body['mode']).toBe('join');
    expect(await bob.post(`/api/spaces/${b}/join`)).toMatchObject({ status: 200, body: { slug: b, name: 'Beta', role: 'member' } });
    expect((await step(bob, 4)).body['mode']).toBe('go');
    expect((await bob.get('/api/spaces')).body['spaces']).toContainEqual({ slug: b, name: 'Beta', icon: '', role: 'member' });
  });

  it('a door that lets guests in lets the person enter the space as a guest, without joining', async () => {
    const { b, bob, step } = await office();
    expect((await bob.get('/api/me', { 'X-Space': b })).body['denied']).toBe(true);
    expect((await step(bob, 1)).body['mode']).toBe('choose');
    expect((await bob.get('/api/me', { 'X-Space': b })).body).toMatchObject({ space: { slug: b }, denied: false });
    // A visit is no membership: the directory stays closed, the list unchanged.
    expect(await bob.get('/api/members', { 'X-Space': b })).toMatchObject({ status: 403, body: { code: 'guest' } });
    expect((await bob.get('/api/spaces')).body['spaces']).not.toContainEqual(expect.objectContaining({ slug: b }));
  });

  it('a guest is asked to sign in rather than join', async () => {
    const { b, gus, step } = await office();
    expect((await step(gus, 2)).body['mode']).toBe('account');
    expect(await gus.post(`/api/spaces/${b}/join`)).toMatchObject({ status: 401, body: { code: 'account' } });
  });

  it('a new space starts with the demo map, whose door leads to the open space', async () => {
    service = await startTestService();
    const eve = new Client(service.running.port);
    const { slug } = await signUpWithSpace(eve, 'eve@example.test', 'Eve', 'Gamma');
    const id = findSpace(service.db, slug)?.id ?? 0;
    const map = loadMap(service.db, id) as { props: PropRecord[]; spawn: { x: number; y: number } };
    const i = map.props.findIndex((prop) => prop.t === 'gate');
    const door = map.props[i];
    expect(door).toBeDefined();
    if (!door) return;
    // Eve enters the office standing on the door.
    saveMap(service.db, id, { ...map, spawn: { x: door.x, y: door.y } }, Date.now());
    const socket = await TestSocket.open(service.running.port, eve.cookie, `space=${slug}`);
    sockets.push(socket);
    await socket.next('hello');
    expect((await eve.post('/api/gate', { i }, { 'X-Space': slug })).body).toEqual({
      mode: 'choose',
      slug: 'default',
      name: 'Open office',
      from: slug,
    });
  });
});
