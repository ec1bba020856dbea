import { describe, expect, it } from 'vitest';
import { QUICK_ENTRIES_PER_MINUTE } from '../../src/routes/join';
import { Client, FakeClock, servicesPerTest, signUp, signUpWithSpace } from '../testing/helpers';

const start = servicesPerTest();

const AVATAR = { sk: 2, co: 'frog' };
const tokenOf = (path: unknown): string => new URL(String(path), 'http://x').searchParams.get('invite') ?? '';

async function invite(client: Client, slug: string, role: string, maxUses = 1, hours = 24): Promise<string> {
  const res = await client.post('/api/invites', { role, maxUses, hours }, { 'X-Space': slug });
  if (res.status !== 200) throw new Error(`invite: ${res.status} ${JSON.stringify(res.body)}`);
  return tokenOf(res.body['path']);
}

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
        expect(await new Client(port).get(`/api/invite?token=${tokenOf(res.body['path'])}`)).toMatchObject({
          status: 200,
          body: { role, space: 'Team' },
        });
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
    expect(await bob.post('/api/join', { invite: token, name: 'Bob', avatar: AVATAR })).toMatchObject({
      status: 401,
      body: { code: 'account' },
    });
    const id = await signUp(bob, 'bob@example.test', 'Bob');
    expect(await bob.post('/api/join', { invite: token })).toMatchObject({ status: 200, body: { slug, name: 'Team', id } });
    expect((await bob.get('/api/spaces')).body['spaces']).toEqual([{ slug, name: 'Team', icon: '', role: 'member' }]);
  });

  it.each(['member', 'admin'])(
    'a guest signed in by a guest link cannot take a %s link without an account (401 "account")',
    async (role) => {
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
    },
  );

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
    expect((await gus.get('/api/me', { 'X-Space': slug })).body).toMatchObject({
      kind: 'guest',
      id: joined.body['id'],
      space: { slug },
      denied: false,
    });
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
    expect(me.body).toEqual({
      authenticated: true,
      id: joined.body['id'],
      space: { slug: 'default', name: 'Open office' },
      denied: false,
      experience: false,
      canCreate: true,
      dev: true,
    });
  });

  it('makes a limited number of accounts a minute for one address', async () => {
    const clock = new FakeClock();
    const { port, service } = await start({ clock });
    const users = () => service.db.prepare('SELECT count(*) FROM users').pluck().get();
    const enter = () => new Client(port).post('/api/join', { name: 'Quinn', avatar: AVATAR });
    for (let i = 0; i < QUICK_ENTRIES_PER_MINUTE; i++) expect((await enter()).status).toBe(200);
    expect(await enter()).toMatchObject({ status: 429, body: { code: 'rate', retryIn: 60 } });
    expect(users()).toBe(QUICK_ENTRIES_PER_MINUTE);
    clock.advance(60_000);
    expect((await enter()).status).toBe(200);
  });

  it('is closed when the service does not allow it', async () => {
    const { port } = await start({ openJoin: false });
    const quick = new Client(port);
    expect(await quick.post('/api/join', { name: 'Quinn', avatar: AVATAR })).toMatchObject({ status: 403, body: { code: 'closed' } });
    expect(quick.cookie).toBe('');
    expect((await quick.get('/api/me')).body['dev']).toBe(false);
  });
});
