// Malformed requests get a 4xx with a code, whatever the endpoint.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { JSON_BODY_LIMIT } from '../../src/api/body';
import { Client, raw, signUpWithSpace, startTestService, type TestService } from '../testing/helpers';

let service: TestService;
let port: number;
let client: Client;
let headers: Record<string, string>;

beforeAll(async () => {
  service = await startTestService();
  port = service.running.port;
  client = new Client(port);
  const { slug } = await signUpWithSpace(client, 'ann@example.test', 'Ann', 'Team');
  headers = { 'X-Space': slug };
});
afterAll(() => service.stop());

// Every endpoint that takes a body, with a body it should accept in shape.
const WRITES: readonly [method: string, path: string][] = [
  ['POST', '/api/auth/login'],
  ['POST', '/api/auth/register'],
  ['POST', '/api/auth/verify'],
  ['POST', '/api/auth/reset'],
  ['POST', '/api/auth/reset/confirm'],
  ['POST', '/api/auth/resend'],
  ['POST', '/api/join'],
  ['POST', '/api/invites'],
  ['POST', '/api/spaces'],
  ['POST', '/api/gate'],
  ['PUT', '/api/profile'],
  ['PUT', '/api/profile/language'],
  ['POST', '/api/providers/google/start'],
  ['POST', '/api/providers/google/finish'],
  ['PATCH', '/api/providers/google'],
  ['POST', '/api/providers/reminders'],
];

const BAD_BODIES: readonly [what: string, body: string, type: string, status: number, code: string][] = [
  ['not JSON', '{"email":', 'application/json', 400, 'json'],
  ['a JSON array', '[1,2]', 'application/json', 400, 'json'],
  ['a JSON string', '"text"', 'application/json', 400, 'json'],
  ['JSON null', 'null', 'application/json', 400, 'json'],
  ['a form body', 'email=a%40b.c', 'application/x-www-form-urlencoded', 415, 'content_type'],
  ['a body above the limit', JSON.stringify({ pad: 'x'.repeat(JSON_BODY_LIMIT) }), 'application/json', 413, 'too_large'],
];

describe('request bodies', () => {
  for (const [method, path] of WRITES) {
    it.each(BAD_BODIES)(`${method} ${path} with %s → %d %s`, async (_what, body, type, status, code) => {
      const res = await client.call(method, path, body, { ...headers, 'Content-Type': type });
      expect(res.status).toBe(status);
      expect(res.body['code']).toBe(code);
    });
  }

  // JSON in shape, but for bytes that are not UTF-8 inside a string.
  const notUtf8 = (key: string) => Buffer.concat([Buffer.from(`{"${key}":"A`), Buffer.from([0xff, 0xfe, 0xc0, 0x80]), Buffer.from('B"}')]);
  it.each([...WRITES, ['POST', '/api/diagnostics'], ['POST', '/dev/providers/google/events']])(
    '%s %s with a body that is not UTF-8 → 400 utf8',
    async (method, path) => {
      const res = await client.call(method, path, notUtf8('name'), headers);
      expect(res.status).toBe(400);
      expect(res.body['code']).toBe('utf8');
    },
  );

  it('stores no replacement characters for bytes that are not UTF-8', async () => {
    await client.call('POST', '/api/spaces', notUtf8('space'), headers);
    const names = service.db.prepare('SELECT name FROM spaces').pluck().all() as string[];
    expect(names.filter((name) => name.includes('\uFFFD'))).toEqual([]);
  });

  it.each([
    ['/api/auth/login', { email: ['ann@example.test'], password: 'x' }, 'email'],
    ['/api/auth/login', { email: 'ann@example.test', password: 42 }, 'login'],
    ['/api/auth/verify', { email: 'ann@example.test', code: 123456, password: 'long enough' }, 'wrong'],
    ['/api/invites', { role: 'owner', maxUses: 1, hours: 1 }, 'role'],
    ['/api/invites', { role: 'guest', maxUses: 0, hours: 1 }, 'maxUses'],
    ['/api/invites', { role: 'guest', maxUses: 1001, hours: 1 }, 'maxUses'],
    ['/api/invites', { role: 'guest', maxUses: 1.5, hours: 1 }, 'maxUses'],
    ['/api/invites', { role: 'guest', maxUses: 1, hours: 2161 }, 'hours'],
    ['/api/invites', { role: 'guest', maxUses: 1, hours: '24' }, 'hours'],
    ['/api/spaces', { space: '' }, 'name'],
    ['/api/spaces', { space: 'x'.repeat(41) }, 'name'],
    ['/api/spaces', { space: 'tab\there' }, 'name'],
    ['/api/gate', { i: -1 }, 'i'],
    ['/api/gate', { i: '0' }, 'i'],
    ['/api/gate', { i: 1e20 }, 'i'],
    ['/api/join', { invite: 'not a token!' }, 'invite'],
    ['/api/join', { invite: 5 }, 'invite'],
    ['/api/providers/google/finish', { receipt: 1, confirm: false }, 'receipt'],
    ['/api/providers/google/finish', { receipt: 'abc', confirm: 'yes' }, 'confirm'],
    ['/api/providers/reminders', { device: 'short', ack: [] }, 'device'],
    ['/api/providers/reminders', { device: 'A'.repeat(43), ack: 'g1-b' }, 'ack'],
    ['/api/providers/reminders', { device: 'A'.repeat(43), ack: [1] }, 'ack'],
    ['/api/auth/reset', { email: 'ann@example.test', extra: 1 }, 'field'],
  ])('POST %s with %j → 400 %s', async (path, body, code) => {
    const res = await client.post(path, body, headers);
    expect(res.status).toBe(400);
    expect(res.body['code']).toBe(code);
  });

  it.each([
    ['PUT', '/api/profile', { name: 'Ann', avatar: [] }, 'avatar'],
    ['PUT', '/api/profile', { name: 'Ann', avatar: { lk: Array.from({ length: 23 }, () => 0) } }, 'avatar'],
    ['PUT', '/api/profile', { name: 'Ann', avatar: { co: '<script>' } }, 'avatar'],
    ['PUT', '/api/profile/language', { language: 'de' }, 'language'],
    ['PATCH', '/api/providers/google', { key: 'share', value: true }, 'key'],
    ['PATCH', '/api/providers/google', { key: 'sound', value: 1 }, 'value'],
    ['GET', '/api/people/0', undefined, 'id'],
    ['GET', '/api/people/abc', undefined, 'id'],
    ['POST', '/api/friends/-3', undefined, 'id'],
  ])('%s %s with %j → 400 %s', async (method, path, body, code) => {
    const res = await client.call(method, path, body, headers);
    expect(res.status).toBe(400);
    expect(res.body['code']).toBe(code);
  });
});

describe('requests from another site', () => {
  it.each([
    ['an Origin of another host', { Origin: 'http://evil.test' }],
    ['an Origin on another port', { Origin: 'http://127.0.0.1:1' }],
    ['a malformed Origin', { Origin: 'not a url' }],
    ['Sec-Fetch-Site cross-site', { 'Sec-Fetch-Site': 'cross-site' }],
  ])('a write with %s is refused before it acts', async (_what, extra) => {
    const before = service.db.prepare('SELECT count(*) FROM spaces').pluck().get();
    const res = await client.post('/api/spaces', { space: 'Sneaky' }, extra);
    expect(res.status).toBe(403);
    expect(res.body['code']).toBe('origin');
    expect(service.db.prepare('SELECT count(*) FROM spaces').pluck().get()).toBe(before);
  });

  it('a write from the page itself (same Origin) goes through', async () => {
    const res = await client.call('PUT', '/api/profile/language', { language: 'ru' }, { Origin: `http://127.0.0.1:${port}` });
    expect(res.status).toBe(204);
    expect((await client.get('/api/me')).body['locale']).toBe('ru');
  });
});

describe('signed-out callers', () => {
  it.each([
    ['GET', '/api/spaces'],
    ['POST', '/api/spaces'],
    ['POST', '/api/invites'],
    ['POST', '/api/gate'],
    ['GET', '/api/members'],
    ['GET', '/api/people/1'],
    ['GET', '/api/friends'],
    ['PUT', '/api/profile'],
    ['GET', '/api/providers'],
    ['POST', '/api/spaces/team/join'],
  ])('%s %s → 401 auth', async (method, path) => {
    const res = await raw(port, method, path, method === 'GET' ? undefined : '{}', { 'Content-Type': 'application/json' });
    expect(res.status).toBe(401);
    expect(JSON.parse(res.text())).toEqual({ code: 'auth' });
  });

  it('a forged session cookie is nobody', async () => {
    const res = await raw(port, 'GET', '/api/me', undefined, { Cookie: 'zarn_session=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' });
    expect(JSON.parse(res.text())).toMatchObject({ authenticated: false });
  });
});
