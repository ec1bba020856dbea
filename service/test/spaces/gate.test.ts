import { afterEach, describe, expect, it } from 'vitest';
import type { PropRecord } from '@zarn/world';
import { demoMap } from '../../src/maps/demoMap';
import { loadMap, saveMap } from '../../src/maps/maps';
import { doorAt, doorMode, type Door } from '../../src/spaces/gate';
import { findSpace } from '../../src/spaces/spaces';
import { Client, signUp, signUpWithSpace, startTestService, type TestService } from '../testing/helpers';

const door = (guests: boolean, join: boolean, target: string | null = 'b'): Door => ({ target, label: 'B', guests, join });

describe('doorMode', () => {
  it.each([
    ['the target is gone', door(true, true), false, 'account', null, 'missing'],
    ['the door names no space', door(true, true, null), true, 'account', null, 'missing'],
    ['a member of the target', door(false, false), true, 'account', 'member', 'go'],
    ['an administrator of the target', door(false, false), true, 'quick', 'admin', 'go'],
    ['a guest of the target', door(false, false), true, 'account', 'guest', 'guest'],
    ['an account, join and guests', door(true, true), true, 'account', null, 'choose'],
    ['an account, join only', door(false, true), true, 'account', null, 'join'],
    ['an account, guests only', door(true, false), true, 'account', null, 'guest'],
    ['an account, neither', door(false, false), true, 'account', null, 'closed'],
    ['a quick-entry user, join only', door(false, true), true, 'quick', null, 'join'],
    ['a guest, join and guests', door(true, true), true, 'guest', null, 'guest'],
    ['a guest, join only', door(false, true), true, 'guest', null, 'account'],
    ['a guest, neither', door(false, false), true, 'guest', null, 'closed'],
  ] as const)('%s → %s', (_what, d, exists, kind, role, mode) => {
    expect(doorMode(d, exists, kind, role)).toBe(mode);
  });
});

describe('doorAt', () => {
  it.each([
    ['a gate with its flags', { props: [{ t: 'gate', x: 1, y: 1, space: 'b', label: 'B', guests: true, join: true }] }, 0, door(true, true)],
    ['flags that are not true count as off', { props: [{ t: 'gate', space: 'b', label: 'B', guests: 'yes', join: 1 }] }, 0, door(false, false)],
    ['a gate without a target', { props: [{ t: 'gate' }] }, 0, { target: null, label: '', guests: false, join: false }],
    ['another kind of prop', { props: [{ t: 'desk' }] }, 0, null],
    ['an index past the end', { props: [{ t: 'gate' }] }, 1, null],
    ['a map without props', { walls: [] }, 0, null],
    ['no map', null, 0, null],
  ])('%s', (_what, map, i, expected) => {
    expect(doorAt(map, i)).toEqual(expected);
  });
});

describe('the demo map', () => {
  it('is a well-formed map whose one gate leads where it was told', () => {
    const map = demoMap({ slug: 'lobby', name: 'Lobby' });
    expect(map.walls).toHaveLength(map.h);
    for (const row of map.walls) expect(row).toMatch(new RegExp(`^[#.]{${map.w}}$`, 'u'));
    for (const prop of map.props) {
      expect(prop.x).toBeGreaterThan(0);
      expect(prop.y).toBeGreaterThan(0);
      expect(map.walls[prop.y]?.[prop.x]).toBe('.');
    }
    const gates = map.props.flatMap((prop, i) => (prop.t === 'gate' ? [i] : []));
    expect(gates).toHaveLength(1);
    expect(doorAt(map, gates[0] ?? -1)).toEqual({ target: 'lobby', label: 'Lobby', guests: true, join: true });
    expect(doorAt(demoMap(), gates[0] ?? -1)?.target).toBeNull();
    expect(map.walls[map.spawn.y]?.[map.spawn.x]).toBe('.');
  });
});

describe('POST /api/gate', () => {
  let service: TestService;
  afterEach(() => service.stop());

  async function office() {
    service = await startTestService();
    const port = service.running.port;
    const ann = new Client(port);
    const a = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Alpha');
    const b = (await ann.post('/api/spaces', { space: 'Beta' })).body['slug'] as string;
    const gate = (extra: Partial<PropRecord>): PropRecord => ({ t: 'gate', x: 2, y: 2, space: b, label: 'Beta', ...extra });
    const props: PropRecord[] = [
      { t: 'desk', x: 1, y: 1 },
      gate({ guests: true, join: true }),
      gate({ join: true }),
      gate({ guests: true }),
      gate({}),
      gate({ space: 'nowhere', label: 'Gone' }),
    ];
    const alpha = findSpace(service.db, a.slug);
    if (!alpha) throw new Error('no space');
    saveMap(service.db, alpha.id, { ...demoMap(), props }, Date.now());

    const link = async (role: string) => {
      const res = await ann.post('/api/invites', { role, maxUses: 5, hours: 24 }, { 'X-Space': a.slug });
      return new URL(res.body['path'] as string, 'http://x').searchParams.get('invite');
    };
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    await bob.post('/api/join', { invite: await link('member') });
    const gus = new Client(port);
    await gus.post('/api/join', { invite: await link('guest'), name: 'Gus', avatar: {} });
    const step = (client: Client, i: number) => client.post('/api/gate', { i }, { 'X-Space': a.slug });
    return { port, a: a.slug, b, ann, bob, gus, step };
  }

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
    const map = loadMap(service.db, findSpace(service.db, slug)?.id ?? 0) as { props: PropRecord[] };
    const i = map.props.findIndex((prop) => prop.t === 'gate');
    expect(i).toBeGreaterThanOrEqual(0);
    expect((await eve.post('/api/gate', { i }, { 'X-Space': slug })).body).toEqual({ mode: 'choose', slug: 'default', name: 'Open office', from: slug });
  });
});
