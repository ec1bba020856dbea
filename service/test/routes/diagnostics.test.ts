import { request } from 'node:http';
import { afterEach, describe, expect, it } from 'vitest';
import { Client, FakeClock, servicesPerTest, startTestService, type TestService } from '../testing/helpers';
import { quickPerson } from '../testing/realtimeSocket';

const ID = '0123456789abcdef01234567';
const batch = (events: unknown[], extra: Record<string, unknown> = {}) => ({ id: ID, build: 'index-Ab1_x-9Z.js', events, ...extra });
const event = (seq: number, data: Record<string, unknown> = {}) => ({ event: 'ws_close', at: 1_900_000_000_000, seq, data });

const start = servicesPerTest();

describe('POST /api/diagnostics', () => {
  let service: TestService;
  afterEach(() => service.stop());

  it('stores the numeric fields of each record once, also when a beacon sent it before', async () => {
    service = await startTestService();
    const { client, id } = await quickPerson(service.running.port, 'Ann');
    const body = batch([event(1, { code: 4001, intentional: 0, ms: 9_999_999.4, note: 'text', conn: 'x' }), event(2)]);
    const beacon = await client.post('/api/diagnostics', JSON.stringify(body), { 'Content-Type': 'text/plain;charset=UTF-8' });
    expect(beacon.status).toBe(204);
    expect((await client.post('/api/diagnostics', body)).status).toBe(204);
    const rows = service.db.prepare('SELECT log_id, user_id, build, event, seq, data FROM diagnostics ORDER BY seq').all();
    expect(rows).toEqual([
      {
        log_id: ID,
        user_id: id,
        build: 'index-Ab1_x-9Z.js',
        event: 'ws_close',
        seq: 1,
        data: JSON.stringify({ code: 4001, intentional: 0, ms: 3_600_000 }),
      },
      { log_id: ID, user_id: id, build: 'index-Ab1_x-9Z.js', event: 'ws_close', seq: 2, data: '{}' },
    ]);
  });

  it.each<[string, unknown, number, string, Record<string, unknown>?]>([
    ['a malformed id', batch([event(1)], { id: 'ABC' }), 400, 'id'],
    ['an unknown event', batch([{ ...event(1), event: 'keystrokes' }]), 400, 'events'],
    ['a sequence number below 1', batch([event(0)]), 400, 'events'],
    ['too many records', batch(Array.from({ length: 33 }, (_, i) => event(i + 1))), 400, 'events'],
    ['not an object', [1, 2], 400, 'json'],
    ['an unknown top-level field', batch([event(1)], { zzz: 1 }), 400, 'field', { field: 'zzz' }],
  ])('refuses %s', async (_what, body, status, code, extra = {}) => {
    service = await startTestService();
    const { client } = await quickPerson(service.running.port, 'Ann');
    expect(await client.post('/api/diagnostics', body)).toMatchObject({ status, body: { code, ...extra } });
    expect(service.db.prepare('SELECT count(*) FROM diagnostics').pluck().get()).toBe(0);
  });

  it('takes uploads from signed-in people only', async () => {
    service = await startTestService();
    expect(await new Client(service.running.port).post('/api/diagnostics', batch([event(1)]))).toMatchObject({
      status: 401,
      body: { code: 'auth' },
    });
  });
});

describe('diagnostics uploads', () => {
  // An upload whose body arrives in two parts, the second when `finish` is
  // called: the service has seen the request (and checked its limit) before
  // the body is complete.
  function slowUpload(port: number, cookie: string, seq: number): { finish: () => void; status: Promise<number> } {
    const body = JSON.stringify({ id: '0123456789abcdef01234567', build: 'dev', events: [{ event: 'boot', at: 1, seq, data: {} }] });
    const req = request({
      host: '127.0.0.1',
      port,
      method: 'POST',
      path: '/api/diagnostics',
      agent: false,
      headers: { 'Content-Type': 'application/json', 'Content-Length': String(Buffer.byteLength(body)), Cookie: cookie },
    });
    // A refusal may come before the rest of the body is sent, and the
    // connection may then close under the late write: the status counts.
    let answered = false;
    const status = new Promise<number>((resolve, reject) => {
      req.on('response', (res) => {
        answered = true;
        res.resume();
        resolve(res.statusCode ?? 0);
      });
      req.on('error', (error) => {
        if (!answered) reject(error);
      });
    });
    req.write(body.slice(0, 10));
    return { finish: () => req.end(body.slice(10)), status };
  }

  it('the per-minute cap holds for uploads whose bodies are still on the way', async () => {
    const { service, port } = await start({ clock: new FakeClock() });
    const client = new Client(port);
    expect((await client.post('/api/join', { name: 'Ann' })).status).toBe(200);
    const uploads = Array.from({ length: 36 }, (_, i) => slowUpload(port, client.cookie, i + 1));
    // A round trip on another connection gives the service time to see the
    // waiting requests; counted on arrival, the outcome does not depend on it.
    await client.get('/api/me');
    for (const upload of uploads) upload.finish();
    const answers = await Promise.all(uploads.map((upload) => upload.status));
    expect([...answers].sort((a, b) => a - b)).toEqual([...Array<number>(30).fill(204), ...Array<number>(6).fill(429)]);
    expect(service.db.prepare('SELECT count(*) FROM diagnostics').pluck().get()).toBe(30);
  });
});
