import { afterEach, describe, expect, it } from 'vitest';
import { Client, signUp, signUpWithSpace, startTestService, type TestService } from '../testing/helpers';

let service: TestService;
afterEach(() => service.stop());

// Ann administers Team; Bob is a member; Gus a guest; Cyd has a space of her
// own and shares nothing with the others.
async function team() {
  service = await startTestService();
  const port = service.running.port;
  const ann = new Client(port);
  const { id: annId, slug } = await signUpWithSpace(ann, 'ann@example.test', 'Ann', 'Team');
  const link = async (role: string) => {
    const res = await ann.post('/api/invites', { role, maxUses: 1, hours: 24 }, { 'X-Space': slug });
    return new URL(res.body['path'] as string, 'http://x').searchParams.get('invite');
  };
  const bob = new Client(port);
  const bobId = await signUp(bob, 'bob@example.test', 'Bob');
  await bob.post('/api/join', { invite: await link('member') });
  const gus = new Client(port);
  const gusId = (await gus.post('/api/join', { invite: await link('guest'), name: 'Gus', avatar: { sk: 3 } })).body['id'] as number;
  const cyd = new Client(port);
  const { id: cydId } = await signUpWithSpace(cyd, 'cyd@example.test', 'Cyd', 'Elsewhere');
  return { slug, ann, annId, bob, bobId, gus, gusId, cyd, cydId, here: { 'X-Space': slug } };
}

describe('members directory', () => {
  it('lists members and administrators with name, look and role, not guests; guests may not read it', async () => {
    const { ann, annId, bobId, gus, cyd, here } = await team();
    expect((await ann.get('/api/members', here)).body).toEqual({
      members: [
        { id: annId, n: 'Ann', av: { sk: 1, co: 'frog', pt: 0 }, r: 'admin' },
        { id: bobId, n: 'Bob', av: { sk: 1, co: 'frog', pt: 0 }, r: 'member' },
      ],
    });
    expect(await gus.get('/api/members', here)).toMatchObject({ status: 403, body: { code: 'guest' } });
    expect(await cyd.get('/api/members', here)).toMatchObject({ status: 403, body: { code: 'space' } });
    expect(await ann.get('/api/members')).toMatchObject({ status: 400, body: { code: 'space' } });
  });

  it('shows a profile change', async () => {
    const { ann, bob, bobId, here } = await team();
    expect((await bob.call('PUT', '/api/profile', { name: ' Robert ', avatar: { sk: 4, lk: [1, 2, 3] } })).status).toBe(204);
    const members = (await ann.get('/api/members', here)).body['members'];
    expect(members).toContainEqual({ id: bobId, n: 'Robert', av: { sk: 4, lk: [1, 2, 3] }, r: 'member' });
  });
});

describe('people profiles', () => {
  it('shows people one shares a space with, with the shared spaces only, and marks guests', async () => {
    const { slug, ann, bob, gusId, bobId, here } = await team();
    await bob.post('/api/spaces', { space: 'Bob Private' });
    const profile = await ann.get(`/api/people/${String(bobId)}`, here);
    expect(profile.body).toEqual({
      profile: {
        n: 'Bob',
        av: { sk: 1, co: 'frog', pt: 0 },
        friend: '',
        guest: false,
        pins: [],
        spaces: [{ slug, name: 'Team', icon: '', shared: true }],
      },
      online: false,
    });
    expect((await ann.get(`/api/people/${String(gusId)}`, here)).body['profile']).toMatchObject({ n: 'Gus', guest: true });
  });

  it('answers 404 for people one shares nothing with, as for ids that do not exist', async () => {
    const { ann, cydId } = await team();
    expect(await ann.get(`/api/people/${String(cydId)}`)).toMatchObject({ status: 404, body: { code: 'not_found' } });
    expect(await ann.get('/api/people/999999')).toMatchObject({ status: 404, body: { code: 'not_found' } });
  });

  it('reports who is in the office right now', async () => {
    const { ann, annId, bob, bobId } = await team();
    const online = async () => (await ann.get(`/api/people/${String(bobId)}`)).body['online'];
    expect(await online()).toBe(false);
    service.presence.enter(bobId);
    expect(await online()).toBe(true);
    await ann.post(`/api/friends/${String(bobId)}`);
    expect((await ann.get('/api/friends')).body['friends']).toMatchObject([{ id: bobId, online: true }]);
    service.presence.leave(bobId);
    expect(await online()).toBe(false);
    expect((await bob.get(`/api/people/${String(annId)}`)).body['online']).toBe(false);
  });
});

describe('friends', () => {
  it('a request is "out" for the asker and "in" for the other, both ways makes friends, delete ends it', async () => {
    const { ann, annId, bob, bobId } = await team();
    expect((await ann.post(`/api/friends/${String(bobId)}`)).body).toEqual({ friend: 'out' });
    expect((await bob.get('/api/friends')).body).toEqual({
      friends: [{ id: annId, n: 'Ann', av: { sk: 1, co: 'frog', pt: 0 }, state: 'in', online: false }],
    });
    expect((await bob.get(`/api/people/${String(annId)}`)).body['profile']).toMatchObject({ friend: 'in' });
    expect((await bob.post(`/api/friends/${String(annId)}`)).body).toEqual({ friend: 'yes' });
    expect((await ann.get('/api/friends')).body['friends']).toMatchObject([{ id: bobId, state: 'yes' }]);
    expect((await ann.call('DELETE', `/api/friends/${String(bobId)}`)).body).toEqual({ friend: '' });
    expect((await bob.get('/api/friends')).body).toEqual({ friends: [] });
  });

  it("a friend sees the other's spaces that are not shared, never guest visits", async () => {
    const { ann, annId, bob, bobId } = await team();
    const own = (await bob.post('/api/spaces', { space: 'Bob Private' })).body['slug'] as string;
    await ann.post(`/api/friends/${String(bobId)}`);
    await bob.post(`/api/friends/${String(annId)}`);
    const spaces = (await ann.get(`/api/people/${String(bobId)}`)).body['profile'] as { spaces: { slug: string; shared: boolean }[] };
    expect(spaces.spaces.map(({ slug, shared }) => ({ slug, shared }))).toEqual([
      { slug: own, shared: false },
      { slug: 'team', shared: true },
    ]);
  });

  it.each([
    ['a guest asking', 'gus', 'bobId', 401, 'account'],
    ['asking a guest', 'ann', 'gusId', 403, 'guest'],
    ['asking someone met nowhere', 'ann', 'cydId', 404, 'not_found'],
    ['asking oneself', 'ann', 'annId', 400, 'self'],
  ] as const)('refuses %s', async (_what, who, whom, status, code) => {
    const people = await team();
    const res = await people[who].post(`/api/friends/${String(people[whom])}`);
    expect(res).toMatchObject({ status, body: { code } });
  });

  it('someone who asked can be answered even without a shared space', async () => {
    const { ann, annId, cyd, cydId } = await team();
    // Cyd and Ann met in a space once; Cyd asked; the space is gone since.
    const shared = (await cyd.post('/api/spaces', { space: 'Meeting' })).body['slug'] as string;
    service.db
      .prepare("INSERT INTO memberships (space_id, user_id, role, joined_at) SELECT id, ?, 'member', 0 FROM spaces WHERE slug = ?")
      .run(annId, shared);
    expect((await cyd.post(`/api/friends/${String(annId)}`)).body).toEqual({ friend: 'out' });
    service.db.prepare('DELETE FROM spaces WHERE slug = ?').run(shared);
    expect((await ann.post(`/api/friends/${String(cydId)}`)).body).toEqual({ friend: 'yes' });
  });
});
