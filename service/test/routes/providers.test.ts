import { afterEach, describe, expect, it } from 'vitest';
import { FLOW_TTL_MS, GRANT_TTL_MS } from '../../src/providers/catalogue';
import {
  Client,
  FakeClock,
  type Json,
  PASSWORD,
  raw,
  signUp,
  signUpWithSpace,
  startTestService,
  type TestService,
} from '../testing/helpers';

let service: TestService;
afterEach(() => service.stop());

const DEVICE = 'd'.repeat(43);
const OTHER_DEVICE = 'e'.repeat(43);

async function signedIn(options: Parameters<typeof startTestService>[0] = {}) {
  service = await startTestService(options);
  const port = service.running.port;
  const client = new Client(port);
  await signUp(client, 'ann@example.test', 'Ann');
  return { port, client };
}

interface Started {
  readonly receipt: string;
  readonly state: string;
  readonly url: URL;
}

async function startFlow(client: Client, provider = 'google'): Promise<Started> {
  const res = await client.post(`/api/providers/${provider}/start`, {});
  expect(res.status).toBe(200);
  const url = new URL(res.body['authorizeURL'] as string);
  return { receipt: res.body['receipt'] as string, state: url.searchParams.get('state') ?? '', url };
}

// What a browser does on the consent page: load it, then submit the form.
async function consent(port: number, provider: string, state: string, decision: string, account = 'ann@gmail.test') {
  const form = new URLSearchParams({ state, decision, account }).toString();
  return raw(port, 'POST', `/dev/providers/${provider}/authorize`, form, {
    'Content-Type': 'application/x-www-form-urlencoded',
    Host: `127.0.0.1:${port}`,
  });
}

const finish = (client: Client, provider: string, receipt: string, confirm: boolean) =>
  client.post(`/api/providers/${provider}/finish`, { receipt, confirm });

describe('connecting a provider through its consent page', () => {
  it('start → consent page → allow → confirm → connected, with the account label', async () => {
    const { port, client } = await signedIn();
    const flow = await startFlow(client, 'spotify');
    expect(flow.url.origin).toBe(service.running.url);
    expect(flow.url.pathname).toBe('/dev/providers/spotify/authorize');

    const page = await raw(port, 'GET', `${flow.url.pathname}${flow.url.search}`);
    expect(page.status).toBe(200);
    expect(page.headers['x-frame-options']).toBe('DENY');
    expect(page.headers['content-security-policy']).toContain("frame-ancestors 'none'");
    expect(page.text()).toContain('<form method="post" action="/dev/providers/spotify/authorize">');
    expect(page.text()).toContain('value="allow"');
    expect(page.text()).toContain('value="deny"');

    expect((await finish(client, 'spotify', flow.receipt, false)).body).toEqual({ stage: 'pending' });
    expect(await finish(client, 'spotify', flow.receipt, true)).toMatchObject({ status: 409, body: { code: 'pending' } });
    expect((await consent(port, 'spotify', flow.state, 'allow', 'ann-listens')).status).toBe(200);
    // The page is answered once.
    expect((await consent(port, 'spotify', flow.state, 'deny')).status).toBe(410);
    expect((await finish(client, 'spotify', flow.receipt, false)).body).toEqual({ stage: 'confirm', label: 'ann-listens' });
    expect((await finish(client, 'spotify', flow.receipt, true)).body).toEqual({ stage: 'connected', label: 'ann-listens' });
    expect(await finish(client, 'spotify', flow.receipt, true)).toMatchObject({ status: 404, body: { code: 'receipt' } });

    const providers = (await client.get('/api/providers')).body as { connections: Record<string, Json> };
    expect(providers.connections['spotify']).toEqual({
      available: true,
      connected: true,
      reconnect: false,
      label: 'ann-listens',
      share: false,
    });
    expect(providers.connections['google']).toEqual({
      available: true,
      connected: false,
      reconnect: false,
      label: '',
      before: true,
      start: true,
      sound: true,
    });
  });

  it.each([
    ['denied on the consent page', async (port: number, state: string) => (await consent(port, 'google', state, 'deny')).status, 200],
    ['left unanswered past the timeout', () => Promise.resolve(0), FLOW_TTL_MS],
  ])('a flow %s ends "denied" and is forgotten', async (_what, act, wait) => {
    const clock = new FakeClock();
    const { port, client } = await signedIn({ clock });
    const flow = await startFlow(client);
    await act(port, flow.state);
    clock.advance(wait);
    expect((await finish(client, 'google', flow.receipt, false)).body).toEqual({ stage: 'denied' });
    expect((await finish(client, 'google', flow.receipt, false)).status).toBe(404);
    expect(((await client.get('/api/providers')).body as { connections: Record<string, Json> }).connections['google']?.['connected']).toBe(
      false,
    );
  });

  it('an expired consent page says so and cannot be answered', async () => {
    const clock = new FakeClock();
    const { port, client } = await signedIn({ clock });
    const flow = await startFlow(client);
    clock.advance(FLOW_TTL_MS);
    expect((await raw(port, 'GET', `${flow.url.pathname}${flow.url.search}`)).status).toBe(410);
    expect((await consent(port, 'google', flow.state, 'allow')).status).toBe(410);
  });

  it("another person's receipt is unknown to you", async () => {
    const { port, client } = await signedIn();
    const flow = await startFlow(client);
    const bob = new Client(port);
    await signUp(bob, 'bob@example.test', 'Bob');
    expect(await finish(bob, 'google', flow.receipt, false)).toMatchObject({ status: 404, body: { code: 'receipt' } });
    expect(await finish(client, 'github', flow.receipt, false)).toMatchObject({ status: 404, body: { code: 'receipt' } });
  });

  it.each([
    ['names another host (DNS rebinding)', { Host: 'evil.test' }],
    ['comes from another site', { Origin: 'http://evil.test' }],
  ])('the consent form refuses a post that %s', async (_what, headers) => {
    const { port, client } = await signedIn();
    const flow = await startFlow(client);
    const form = new URLSearchParams({ state: flow.state, decision: 'allow', account: 'x' }).toString();
    const res = await raw(port, 'POST', '/dev/providers/google/authorize', form, {
      'Content-Type': 'application/x-www-form-urlencoded',
      Host: `127.0.0.1:${port}`,
      ...headers,
    });
    expect(res.status).toBe(403);
    expect((await finish(client, 'google', flow.receipt, false)).body).toEqual({ stage: 'pending' });
  });

  it('keeps settings, disconnects, and asks to reconnect once the grant runs out', async () => {
    const clock = new FakeClock();
    const { port, client } = await signedIn({ clock });
    const flow = await startFlow(client);
    await consent(port, 'google', flow.state, 'allow');
    await finish(client, 'google', flow.receipt, true);
    expect((await client.call('PATCH', '/api/providers/google', { key: 'before', value: false })).body).toMatchObject({
      before: false,
      start: true,
    });
    expect(((await client.get('/api/providers')).body as { connections: Record<string, Json> }).connections['google']).toMatchObject({
      before: false,
    });

    clock.advance(GRANT_TTL_MS);
    // The session has run out by now too.
    expect((await client.post('/api/auth/login', { email: 'ann@example.test', password: PASSWORD })).status).toBe(200);
    expect(((await client.get('/api/providers')).body as { connections: Record<string, Json> }).connections['google']).toMatchObject({
      connected: true,
      reconnect: true,
    });
    expect(await client.post('/api/providers/reminders', { device: DEVICE, ack: [] })).toMatchObject({
      status: 409,
      body: { code: 'not_connected' },
    });

    expect(await client.call('DELETE', '/api/providers/google')).toMatchObject({ status: 200, body: { checkProviderPermissions: false } });
    expect(await client.call('PATCH', '/api/providers/google', { key: 'before', value: true })).toMatchObject({
      status: 409,
      body: { code: 'not_connected' },
    });
    expect(await client.call('DELETE', '/api/providers/google')).toMatchObject({ status: 409, body: { code: 'not_connected' } });
  });

  it.each([
    ['an unknown provider', 'POST', '/api/providers/myspace/start', {}, 404, 'provider'],
    ['a start body with fields', 'POST', '/api/providers/google/start', { scope: 'all' }, 400, 'field'],
  ])('refuses %s', async (_what, method, path, body, status, code) => {
    const { client } = await signedIn();
    expect(await client.call(method, path, body)).toMatchObject({ status, body: { code } });
  });

  it('is refused to guests', async () => {
    service = await startTestService();
    const port = service.running.port;
    const admin = new Client(port);
    const { slug } = await signUpWithSpace(admin, 'ann@example.test', 'Ann', 'Team');
    const link = await admin.post('/api/invites', { role: 'guest', maxUses: 1, hours: 1 }, { 'X-Space': slug });
    const guest = new Client(port);
    await guest.post('/api/join', {
      invite: new URL(link.body['path'] as string, 'http://x').searchParams.get('invite'),
      name: 'Gus',
      avatar: {},
    });
    expect(await guest.get('/api/providers')).toMatchObject({ status: 403, body: { code: 'guest' } });
  });

  it('outside development mode the simulated providers are not available', async () => {
    service = await startTestService({ dev: false, openJoin: true });
    const client = new Client(service.running.port);
    await client.post('/api/join', { name: 'Quick', avatar: {} });
    const providers = (await client.get('/api/providers')).body as { connections: Record<string, Json> };
    expect(Object.values(providers.connections).map((c) => c['available'])).toEqual([false, false, false]);
    expect(await client.post('/api/providers/google/start', {})).toMatchObject({ status: 503, body: { code: 'unavailable' } });
    expect((await client.get('/dev/providers/google/authorize?state=x')).status).toBe(404);
  });
});

describe('calendar reminders', () => {
  async function connectedCalendar() {
    const clock = new FakeClock();
    const { port, client } = await signedIn({ clock });
    const flow = await startFlow(client);
    await consent(port, 'google', flow.state, 'allow');
    await finish(client, 'google', flow.receipt, true);
    const poll = async (device = DEVICE, ack: string[] = []) =>
      (await client.post('/api/providers/reminders', { device, ack })).body as { next: number; notices: Json[] };
    return { clock, client, poll };
  }

  it('hands out "five minutes before" and "starting now" once each per device', async () => {
    const { clock, client, poll } = await connectedCalendar();
    const event = await client.post('/dev/providers/google/events', { title: 'Standup', in: 600 });
    expect(event.status).toBe(201);
    const id = String(event.body['id']);

    expect(await poll()).toEqual({ next: 60, notices: [] });
    clock.advance(290_000);
    expect(await poll()).toEqual({ next: 10, notices: [] });
    clock.advance(10_000);
    const before = { receipt: `g${id}-b`, mirror: false, offset: 300, title: 'Standup', sound: true };
    expect(await poll()).toEqual({ next: 60, notices: [before] });
    expect(await poll(DEVICE, [before.receipt])).toEqual({ next: 60, notices: [] });
    // Another device (a second computer) still gets it.
    expect((await poll(OTHER_DEVICE)).notices).toEqual([before]);

    clock.advance(300_000);
    expect(await poll()).toEqual({ next: 60, notices: [{ receipt: `g${id}-s`, mirror: false, offset: 0, title: 'Standup', sound: true }] });
    // Not shown in time, it is dropped once the start is two minutes gone.
    clock.advance(120_000);
    expect((await poll()).notices).toEqual([]);
  });

  it("follows the settings, and ignores acknowledgements of receipts that are not the user's", async () => {
    const { clock, client, poll } = await connectedCalendar();
    await client.call('PATCH', '/api/providers/google', { key: 'before', value: false });
    await client.call('PATCH', '/api/providers/google', { key: 'sound', value: false });
    const id = String((await client.post('/dev/providers/google/events', { title: 'Review', in: 30 })).body['id']);
    expect(await poll()).toEqual({ next: 30, notices: [] });
    clock.advance(30_000);
    expect((await poll(DEVICE, ['g999-s', 'garbage'])).notices).toEqual([
      { receipt: `g${id}-s`, mirror: false, offset: 0, title: 'Review', sound: false },
    ]);
    expect(service.db.prepare('SELECT receipt FROM reminder_acks').pluck().all()).toEqual([]);
  });

  it('needs a connected calendar', async () => {
    const { client } = await signedIn();
    expect(await client.post('/api/providers/reminders', { device: DEVICE, ack: [] })).toMatchObject({
      status: 409,
      body: { code: 'not_connected' },
    });
  });
});
