import { describe, expect, it } from 'vitest';
import { type ApiResponse, Client, FakeClock, lastCode, letters, PASSWORD, servicesPerTest, signUp } from '../testing/helpers';
import { LOGIN_FAILURES } from '../../src/routes/auth';

const start = servicesPerTest();

const AVATAR = { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 };
const register = (client: Client, email: string, extra: Record<string, unknown> = {}) =>
  client.post('/api/auth/register', { email, password: PASSWORD, name: 'Ann', avatar: AVATAR, ...extra });

const statuses = (answers: readonly { status: number }[]): number[] => answers.map((answer) => answer.status).sort((a, b) => a - b);

describe('registration with an e-mailed code', () => {
  it('register → code in the dev mailbox → verify signs in with an HttpOnly, SameSite=Lax cookie; sign-out ends it', async () => {
    const { service, port, client } = await start();
    const registered = await register(client, ' Ann@Example.TEST ');
    expect(registered).toMatchObject({ status: 200, body: { resendIn: 60, expiresIn: 180 } });

    const [letter] = await letters(port, 'ann@example.test');
    expect(letter?.code).toMatch(/^[0-9]{6}$/u);
    expect(letter?.text).toContain(letter?.code);
    expect(service.lines).toContain(`dev-mail to ann@example.test code ${letter?.code ?? ''}: Your Zarn code`);

    const verified = await client.post('/api/auth/verify', { email: 'ann@example.test', code: letter?.code, password: PASSWORD });
    expect(verified.status).toBe(200);
    const cookie = String(verified.headers['set-cookie']);
    expect(cookie).toMatch(/^zarn_session=[A-Za-z0-9_-]{43}; Path=\/; HttpOnly; SameSite=Lax; Max-Age=2592000$/u);

    const me = await client.get('/api/me');
    expect(me.body).toEqual({
      authenticated: true,
      kind: 'account',
      id: verified.body['id'],
      email: 'ann@example.test',
      denied: false,
      experience: false,
      canCreate: true,
      dev: true,
    });

    const token = client.cookie.split('=')[1] ?? '';
    const stored =
      JSON.stringify(service.db.prepare('SELECT * FROM sessions').all()) + JSON.stringify(service.db.prepare('SELECT * FROM users').all());
    expect(stored).not.toContain(token);
    expect(stored).not.toContain(PASSWORD);

    const kept = client.cookie;
    expect((await client.post('/api/auth/logout')).status).toBe(204);
    expect(client.cookie).toBe('');
    expect((await client.get('/api/me')).body['authenticated']).toBe(false);
    // The old token is dead on the service, not just forgotten by the browser.
    client.cookie = kept;
    expect((await client.get('/api/me')).body['authenticated']).toBe(false);
  });

  it.each([
    ['an address without a domain', { email: 'ann@' }, 400, 'email'],
    ['an address that is not text', { email: 7 }, 400, 'email'],
    ['a password of 7 characters', { password: 'a'.repeat(7) }, 400, 'password'],
    ['a password of 129 characters', { password: 'a'.repeat(129) }, 400, 'password'],
    ['no name', { name: undefined }, 400, 'name'],
    ['a name of blanks', { name: '   ' }, 400, 'name'],
    ['a name of 25 characters', { name: 'n'.repeat(25) }, 400, 'name'],
    ['an avatar with an unknown field', { avatar: { sk: 1, script: 'x' } }, 400, 'avatar'],
    ['an avatar index that is not a number', { avatar: { sk: '1' } }, 400, 'avatar'],
    ['an unknown field', { admin: true }, 400, 'field'],
  ])('refuses %s', async (_what, extra, status, code) => {
    const { port, client } = await start();
    const res = await register(client, 'ann@example.test', extra);
    expect(res.status).toBe(status);
    expect(res.body['code']).toBe(code);
    expect(await letters(port, 'ann@example.test')).toEqual([]);
  });

  it('accepts passwords of exactly 8 and 128 characters, counted as characters rather than bytes', async () => {
    const { client } = await start();
    expect((await register(client, 'a@example.test', { password: 'ü'.repeat(8) })).status).toBe(200);
    expect((await register(client, 'b@example.test', { password: '🙂'.repeat(128) })).status).toBe(200);
  });

  it('says "taken" for an address that already has an account', async () => {
    const { client } = await start();
    await signUp(new Client(client.port), 'ann@example.test', 'Ann');
    expect(await register(client, 'ANN@example.test')).toMatchObject({ status: 409, body: { code: 'taken' } });
  });

  it('refuses a wrong code, an expired code, and a sixth try at one code', async () => {
    const clock = new FakeClock();
    const { port, client } = await start({ clock });
    await register(client, 'ann@example.test');
    const code = await lastCode(port, 'ann@example.test');
    const wrong = code === '000000' ? '000001' : '000000';
    const verify = (c: string) => client.post('/api/auth/verify', { email: 'ann@example.test', code: c, password: PASSWORD });

    expect((await verify(wrong)).body).toEqual({ code: 'wrong' });
    expect((await verify('12ab56')).body).toEqual({ code: 'wrong' });
    clock.advance(180_000);
    expect((await verify(code)).body).toEqual({ code: 'expired' });

    clock.advance(60_000);
    expect((await client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' })).status).toBe(200);
    const fresh = await lastCode(port, 'ann@example.test');
    const other = fresh === '000000' ? '000001' : '000000';
    for (let i = 0; i < 5; i++) expect((await verify(other)).status).toBe(400);
    // Even the right code no longer helps: guessing is capped per code.
    expect(await verify(fresh)).toMatchObject({ status: 429, body: { code: 'attempts' } });
  });

  it('answers 429 with retryIn until 60 s after the last code, which stays valid meanwhile', async () => {
    const clock = new FakeClock();
    const { port, client } = await start({ clock });
    const resend = () => client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' });
    await register(client, 'ann@example.test');
    const first = await lastCode(port, 'ann@example.test');

    clock.advance(18_500);
    expect(await register(client, 'ann@example.test')).toMatchObject({ status: 429, body: { retryIn: 42 } });
    expect(await resend()).toMatchObject({ status: 429, body: { retryIn: 42 } });
    // The earlier code stays valid while the resend waits.
    const verifyFirst = await new Client(port).post('/api/auth/verify', { email: 'ann@example.test', code: first, password: PASSWORD });
    expect(verifyFirst.status).toBe(200);
  });

  it('caps letters to one address at five an hour', async () => {
    const clock = new FakeClock();
    const { port, client } = await start({ clock });
    await register(client, 'ann@example.test');
    for (let i = 0; i < 4; i++) {
      clock.advance(60_000);
      expect((await client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' })).status).toBe(200);
    }
    clock.advance(60_000);
    // The first of the five went out 5 minutes ago: the sixth waits 55 more.
    expect(await client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' })).toMatchObject({
      status: 429,
      body: { retryIn: 55 * 60 },
    });
    expect(await letters(port, 'ann@example.test')).toHaveLength(5);
  });

  it('a resend without a registration in progress is refused', async () => {
    const { client } = await start();
    expect(await client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' })).toMatchObject({
      status: 404,
      body: { code: 'pending' },
    });
    expect(await client.post('/api/auth/resend', { email: 'ann@example.test', purpose: 'login' })).toMatchObject({
      status: 400,
      body: { code: 'purpose' },
    });
  });

  it('a quick-entry user who registers keeps its id, its name and its membership', async () => {
    const { port, client } = await start();
    const joined = await client.post('/api/join', { name: 'Quick Ann', avatar: AVATAR });
    const id = joined.body['id'];
    expect((await client.get('/api/me')).body).not.toHaveProperty('kind');

    expect((await client.post('/api/auth/register', { email: 'ann@example.test', password: PASSWORD })).status).toBe(200);
    const verified = await client.post('/api/auth/verify', {
      email: 'ann@example.test',
      code: await lastCode(port, 'ann@example.test'),
      password: PASSWORD,
    });
    expect(verified.body).toEqual({ id });
    const me = await client.get('/api/me', { 'X-Space': 'default' });
    expect(me.body).toMatchObject({ kind: 'account', id, email: 'ann@example.test', space: { slug: 'default' }, denied: false });
    const self = await client.get(`/api/people/${String(id)}`);
    expect(self.body['profile']).toMatchObject({ n: 'Quick Ann' });
  });
});

describe('sign-in', () => {
  it('signs in with the right password only, whatever the address case', async () => {
    const { port } = await start();
    const id = await signUp(new Client(port), 'ann@example.test', 'Ann');
    const client = new Client(port);
    expect(await client.post('/api/auth/login', { email: 'ann@example.test', password: 'wrong password' })).toMatchObject({
      status: 401,
      body: { code: 'login' },
    });
    expect(await client.post('/api/auth/login', { email: 'nobody@example.test', password: PASSWORD })).toMatchObject({
      status: 401,
      body: { code: 'login' },
    });
    expect(client.cookie).toBe('');
    expect(await client.post('/api/auth/login', { email: 'ANN@example.test', password: PASSWORD })).toMatchObject({
      status: 200,
      body: { id },
    });
    expect((await client.get('/api/me')).body['id']).toBe(id);
  });

  it('pauses an address after ten wrong passwords, with retryIn, until the window has passed', async () => {
    const clock = new FakeClock();
    const { port } = await start({ clock });
    await signUp(new Client(port), 'ann@example.test', 'Ann');
    const client = new Client(port);
    for (let i = 0; i < 10; i++) {
      expect((await client.post('/api/auth/login', { email: 'ann@example.test', password: 'not the one' })).status).toBe(401);
      clock.advance(1000);
    }
    // Ten failures in 10 s: the first leaves the 15-minute window in 890 s.
    expect(await client.post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD })).toMatchObject({
      status: 429,
      body: { retryIn: 890 },
    });
    clock.advance(890_000);
    expect((await client.post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD })).status).toBe(200);
  });

  it('a guest account whose last guest pass ran out is signed out', async () => {
    const clock = new FakeClock();
    const { port } = await start({ clock });
    const admin = new Client(port);
    await signUp(admin, 'ann@example.test', 'Ann');
    const slug = (await admin.post('/api/spaces', { space: 'Team' })).body['slug'] as string;
    const link = await admin.post('/api/invites', { role: 'guest', maxUses: 1, hours: 1 }, { 'X-Space': slug });
    const token = new URL(link.body['path'] as string, 'http://x').searchParams.get('invite');
    const guest = new Client(port);
    expect((await guest.post('/api/join', { invite: token, name: 'Visitor', avatar: AVATAR })).status).toBe(200);
    expect((await guest.get('/api/me')).body).toMatchObject({ authenticated: true, kind: 'guest', space: { slug } });
    clock.advance(3600_000);
    expect((await guest.get('/api/me')).body['authenticated']).toBe(false);
  });
});

describe('password reset', () => {
  it('resets with the mailed code, ends every other session and signs in', async () => {
    const { port } = await start();
    const other = new Client(port);
    const id = await signUp(other, 'ann@example.test', 'Ann');
    const client = new Client(port);
    expect(await client.post('/api/auth/reset', { email: 'ann@example.test' })).toMatchObject({
      status: 200,
      body: { resendIn: 60, expiresIn: 180 },
    });
    const code = await lastCode(port, 'ann@example.test');
    expect(await client.post('/api/auth/reset/confirm', { email: 'ann@example.test', code, password: 'short' })).toMatchObject({
      status: 400,
      body: { code: 'password' },
    });
    expect(await client.post('/api/auth/reset/confirm', { email: 'ann@example.test', code, password: 'a new password' })).toMatchObject({
      status: 200,
      body: { id },
    });
    expect((await client.get('/api/me')).body['id']).toBe(id);
    expect((await other.get('/api/me')).body['authenticated']).toBe(false);
    expect((await new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD })).status).toBe(401);
    expect((await new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: 'a new password' })).status).toBe(200);
    // A used code cannot be used again.
    expect((await client.post('/api/auth/reset/confirm', { email: 'ann@example.test', code, password: 'a third password' })).body).toEqual({
      code: 'expired',
    });
  });

  it('answers an address without an account exactly like one with, and mails no code to it', async () => {
    const { port, client } = await start();
    await signUp(new Client(port), 'ann@example.test', 'Ann');
    const known = await client.post('/api/auth/reset', { email: 'ann@example.test' });
    const unknown = await client.post('/api/auth/reset', { email: 'bob@example.test' });
    expect(unknown.status).toBe(known.status);
    expect(unknown.body).toEqual(known.body);
    const [letter] = await letters(port, 'bob@example.test');
    expect(letter?.code).toBeUndefined();
    expect(letter?.text).toContain('there is no account');
    expect(
      (await client.post('/api/auth/reset/confirm', { email: 'bob@example.test', code: '123456', password: 'whatever it is' })).body,
    ).toEqual({ code: 'wrong' });
  });
});

describe('outside development mode', () => {
  it('cannot mail codes (503 "mail"), logs none and has no /dev/mail', async () => {
    const { service, client } = await start({ dev: false });
    expect(await register(client, 'ann@example.test')).toMatchObject({ status: 503, body: { code: 'mail' } });
    expect(await client.post('/api/auth/reset', { email: 'ann@example.test' })).toMatchObject({ status: 503, body: { code: 'mail' } });
    expect((await client.get('/dev/mail')).status).toBe(404);
    expect(service.lines.some((line) => line.includes('dev-mail'))).toBe(false);
    expect((await client.get('/api/me')).body).toMatchObject({ authenticated: false, dev: false });
    expect((await client.post('/api/join', { name: 'Quick', avatar: AVATAR })).body).toEqual({ code: 'closed' });
  });
});

// Requests sent all at once: limits and single-use codes must hold however
// the service interleaves them (several handlers wait on a password hash or
// a body at the same moment).
describe('sign-in pause', () => {
  it('holds for wrong passwords sent all at once: no more than the allowed number are even tried', async () => {
    const { port } = await start({ clock: new FakeClock() });
    await signUp(new Client(port), 'ann@example.test', 'Ann');
    const tries = Array.from({ length: LOGIN_FAILURES + 6 }, () =>
      new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: 'not the one' }),
    );
    const answers = await Promise.all(tries);
    expect(statuses(answers)).toEqual([...Array<number>(LOGIN_FAILURES).fill(401), ...Array<number>(6).fill(429)]);
    // The pause covers the right password too.
    expect((await new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD })).status).toBe(429);
  });
});

describe('e-mailed codes are single-use', () => {
  it('two password resets sent at once with the same code: one wins, the other is refused', async () => {
    const { port } = await start();
    await signUp(new Client(port), 'ann@example.test', 'Ann');
    await new Client(port).post('/api/auth/reset', { email: 'ann@example.test' });
    const code = await lastCode(port, 'ann@example.test');
    const first = new Client(port);
    const second = new Client(port);
    const answers: [ApiResponse, ApiResponse] = await Promise.all([
      first.post('/api/auth/reset/confirm', { email: 'ann@example.test', code, password: 'first new password' }),
      second.post('/api/auth/reset/confirm', { email: 'ann@example.test', code, password: 'second new password' }),
    ]);
    expect(statuses(answers)).toEqual([200, 400]);
    const loser = answers.find((answer) => answer.status === 400);
    expect(loser?.body).toEqual({ code: 'expired' });
    // Only the winner's password works, and only the winner is signed in.
    const winner = answers[0].status === 200 ? 'first new password' : 'second new password';
    const other = winner === 'first new password' ? 'second new password' : 'first new password';
    expect((await new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: winner })).status).toBe(200);
    expect((await new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: other })).status).toBe(401);
    const signedIn = [await first.get('/api/me'), await second.get('/api/me')].map((me) => me.body['authenticated']);
    expect(signedIn.filter(Boolean)).toHaveLength(1);
  });

  it('a code replaced by a new letter while its check was under way no longer signs anyone up', async () => {
    const clock = new FakeClock();
    const { port } = await start({ clock });
    const ann = new Client(port);
    await ann.post('/api/auth/register', { email: 'ann@example.test', password: PASSWORD, name: 'Ann' });
    const old = await lastCode(port, 'ann@example.test');
    clock.advance(60_000);
    const [verified, resent] = await Promise.all([
      ann.post('/api/auth/verify', { email: 'ann@example.test', code: old, password: PASSWORD }),
      new Client(port).post('/api/auth/resend', { email: 'ann@example.test', purpose: 'register' }),
    ]);
    // Either the new letter went out and the old code is dead, or the
    // account was made first and the letter was refused; never both.
    expect([verified.status, resent.status]).not.toEqual([200, 200]);
    if (resent.status === 200) {
      expect(verified.status).toBe(400);
      const fresh = await lastCode(port, 'ann@example.test');
      expect((await ann.post('/api/auth/verify', { email: 'ann@example.test', code: fresh, password: PASSWORD })).status).toBe(200);
    } else {
      expect(resent.body).toEqual({ code: 'taken' });
    }
  });
});
