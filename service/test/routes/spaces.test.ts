import { describe, expect, it } from 'vitest';
import { Client, FakeClock, signUp, signUpWithSpace, servicesPerTest, type Json } from '../testing/helpers';

const start = servicesPerTest();

const AVATAR = { sk: 2, co: 'frog' };
const tokenOf = (path: unknown): string => new URL(String(path), 'http://x').searchParams.get('invite') ?? '';

async function invite(client: Client, slug: string, role: string, maxUses = 1, hours = 24): Promise<string> {
  const res = await client.post('/api/invites', { role, maxUses, hours }, { 'X-Space': slug });
  if (res.status !== 200) throw new Error(`invite: ${res.status} ${JSON.stringify(res.body)}`);
  return tokenOf(res.body['path']);
}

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

  it('never gives a created space the open space\'s slug, even while quick entry is off', async () => {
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

describe('invitations', () => {
  it('members may make guest links only; administrators any; guests none', async () => {
    const { port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const member = new Client(port);
    await signUp(member, 'bob@example.test', 'Bob');
    expect((await member.post('/api/join', { invite: await invite(admin, slug, 'member') })).status).toBe(200);
    const guest = new Client(port);
    expect((await guest.post('/api/join', { invite: await invite(admin, slug, 'guest'), name: 'Gus', avatar: AVATAR })).status).toBe(200);

    const cases: [Client, string, number][] = [
      [admin, 'admin', 200],
      [admin, 'member', 200],
      [admin, 'guest', 200],
      [member, 'guest', 200],
      [member, 'member', 403],
      [member, 'admin', 403],
      [guest, 'guest', 403],
    ];
    for (const [client, role, status] of cases) {
      const res = await client.post('/api/invites', { role, maxUses: 3, hours: 2 }, { 'X-Space': slug });
      expect({ role, status: res.status }).toEqual({ role, status });
      if (status === 200) {
        expect(res.body['path']).toMatch(new RegExp(`^/s/${slug}\\?invite=[A-Za-z0-9_-]{32}$`, 'u'));
        expect(await new Client(port).get(`/api/invite?token=${tokenOf(res.body['path'])}`)).toMatchObject({ status: 200, body: { role, space: 'Team' } });
      } else {
        expect(res.body['code']).toBe('role');
      }
    }
  });

  it('keeps only a hash of the token', async () => {
    const { service, port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const token = await invite(admin, slug, 'member');
    expect(JSON.stringify(service.db.prepare('SELECT * FROM invites').all())).not.toContain(token);
  });

  it.each([
    ['an unknown token', 'A'.repeat(32), 404, 'invite'],
    ['a malformed token', 'not a token', 400, 'invite'],
  ])('the preview of %s is %d %s', async (_what, token, status, code) => {
    const { port } = await start();
    expect(await new Client(port).get(`/api/invite?token=${encodeURIComponent(token)}`)).toMatchObject({ status, body: { code } });
  });

  it('a member link needs an account: 401 signed out, then membership once signed in', async () => {
    const { port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const token = await invite(admin, slug, 'member');
    const bob = new Client(port);
    expect(await bob.post('/api/join', { invite: token })).toMatchObject({ status: 401, body: { code: 'account' } });
    expect(await bob.post('/api/join', { invite: token, name: 'Bob', avatar: AVATAR })).toMatchObject({ status: 401, body: { code: 'account' } });
    const id = await signUp(bob, 'bob@example.test', 'Bob');
    expect(await bob.post('/api/join', { invite: token })).toMatchObject({ status: 200, body: { slug, name: 'Team', id } });
    expect((await bob.get('/api/spaces')).body['spaces']).toEqual([{ slug, name: 'Team', icon: '', role: 'member' }]);
  });

  it.each(['member', 'admin'])('a guest signed in by a guest link cannot take a %s link without an account (401 "account")', async (role) => {
    const { port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const gus = new Client(port);
    expect((await gus.post('/api/join', { invite: await invite(admin, slug, 'guest'), name: 'Gus', avatar: AVATAR })).status).toBe(200);
    const token = await invite(admin, slug, role);
    expect(await gus.post('/api/join', { invite: token })).toMatchObject({ status: 401, body: { code: 'account' } });
    // Still a guest, and the link is still unused for whoever signs in.
    expect((await gus.get('/api/spaces')).body['spaces']).toEqual([{ slug, name: 'Team', icon: '', role: 'guest' }]);
    expect(await gus.get(`/api/invite?token=${token}`)).toMatchObject({ status: 200, body: { role } });
    // Registered (keeping its id), it may take the link.
    const id = await signUp(gus, 'gus@example.test', 'Gus');
    expect(await gus.post('/api/join', { invite: token })).toMatchObject({ status: 200, body: { slug, id } });
    expect((await gus.get('/api/spaces')).body['spaces']).toEqual([{ slug, name: 'Team', icon: '', role }]);
  });

  it('a used-up link is "spent" for others but still lets in whoever used it', async () => {
    const { port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const token = await invite(admin, slug, 'member', 1);
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    expect((await bob.post('/api/join', { invite: token })).status).toBe(200);
    expect((await bob.post('/api/join', { invite: token })).status).toBe(200);
    const cyd = new Client(port);
    await signUp(cyd, 'cyd@example.test', 'Cyd');
    expect(await cyd.post('/api/join', { invite: token })).toMatchObject({ status: 403, body: { code: 'spent' } });
    expect(await cyd.get(`/api/invite?token=${token}`)).toMatchObject({ status: 403, body: { code: 'spent' } });
  });

  it('a guest link lets a named guest in until it expires; the visit is then over ("spent")', async () => {
    const clock = new FakeClock();
    const { port } = await start({ clock });
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const token = await invite(admin, slug, 'guest', 5, 2);
    const gus = new Client(port);
    expect(await gus.get(`/api/invite?token=${token}`)).toMatchObject({ status: 200, body: { role: 'guest', space: 'Team' } });
    expect(await gus.post('/api/join', { invite: token })).toMatchObject({ status: 401, body: { code: 'auth' } });
    const joined = await gus.post('/api/join', { invite: token, name: ' Gus ', avatar: AVATAR });
    expect(joined).toMatchObject({ status: 200, body: { slug, name: 'Team' } });
    expect((await gus.get('/api/me', { 'X-Space': slug })).body).toMatchObject({ kind: 'guest', id: joined.body['id'], space: { slug }, denied: false });
    expect((await gus.get('/api/spaces')).body['spaces']).toEqual([{ slug, name: 'Team', icon: '', role: 'guest' }]);

    clock.advance(2 * 3600_000);
    expect((await gus.get('/api/me')).body['authenticated']).toBe(false);
    // Signed in elsewhere, the same expired link is "spent".
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    expect(await bob.post('/api/join', { invite: token })).toMatchObject({ status: 403, body: { code: 'spent' } });
  });

  it('a member who follows a guest link stays a member; a revoked link is unknown', async () => {
    const { service, port } = await start();
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    await bob.post('/api/join', { invite: await invite(admin, slug, 'member') });
    const guestLink = await invite(admin, slug, 'guest');
    expect((await bob.post('/api/join', { invite: guestLink })).status).toBe(200);
    expect((await bob.get('/api/spaces')).body['spaces']).toMatchObject([{ slug, role: 'member' }]);
    service.db.prepare('UPDATE invites SET revoked_at = 1').run();
    expect(await new Client(port).get(`/api/invite?token=${guestLink}`)).toMatchObject({ status: 404, body: { code: 'invite' } });
  });
});

describe('quick entry', () => {
  it('lets anyone into the open space under a name, as a user without a kind', async () => {
    const { port } = await start();
    const quick = new Client(port);
    const joined = await quick.post('/api/join', { name: 'Quinn', avatar: AVATAR }, { 'X-Space': 'default' });
    expect(joined).toMatchObject({ status: 200, body: { slug: 'default', name: 'Open office' } });
    const me = await quick.get('/api/me', { 'X-Space': 'default' });
    expect(me.body).toEqual({ authenticated: true, id: joined.body['id'], space: { slug: 'default', name: 'Open office' }, denied: false, experience: false, canCreate: true, dev: true });
  });

  it('is closed when the service does not allow it', async () => {
    const { port } = await start({ openJoin: false });
    const quick = new Client(port);
    expect(await quick.post('/api/join', { name: 'Quinn', avatar: AVATAR })).toMatchObject({ status: 403, body: { code: 'closed' } });
    expect(quick.cookie).toBe('');
    expect((await quick.get('/api/me')).body['dev']).toBe(false);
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
    expect(await bob.post('/api/invites', { role: 'guest', maxUses: 1, hours: 1 }, foreign)).toMatchObject({ status: 403, body: { code: 'space' } });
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
