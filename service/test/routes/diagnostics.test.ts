import { afterEach, describe, expect, it } from 'vitest';
import { Client, startTestService, type TestService } from '../testing/helpers';
import { quickPerson } from '../testing/realtimeSocket';

let service: TestService;
afterEach(() => service.stop());

const ID = '0123456789abcdef01234567';
const batch = (events: unknown[], extra: Record<string, unknown> = {}) => ({ id: ID, build: 'index-Ab1_x-9Z.js', events, ...extra });
const event = (seq: number, data: Record<string, unknown> = {}) => ({ event: 'ws_close', at: 1_900_000_000_000, seq, data });

describe('POST /api/diagnostics', () => {
  it('stores the numeric fields of each record once, also when a beacon sent it before', async () => {
    service = await startTestService();
    const { client, id } = await quickPerson(service.running.port, 'Ann');
    const body = batch([event(1, { code: 4001, intentional: 0, ms: 9_999_999.4, note: 'text', conn: 'x' }), event(2)]);
    const beacon = await client.post('/api/diagnostics', JSON.stringify(body), { 'Content-Type': 'text/plain;charset=UTF-8' });
    expect(beacon.status).toBe(204);
    expect((await client.post('/api/diagnostics', body)).status).toBe(204);
    const rows = service.db.prepare('SELECT log_id, user_id, build, event, seq, data FROM diagnostics ORDER BY seq').all();
    expect(rows).toEqual([
      { log_id: ID, user_id: id, build: 'index-Ab1_x-9Z.js', event: 'ws_close', seq: 1, data: JSON.stringify({ code: 4001, intentional: 0, ms: 3_600_000 }) },
      { log_id: ID, user_id: id, build: 'index-Ab1_x-9Z.js', event: 'ws_close', seq: 2, data: '{}' },
    ]);
  });

  it.each([
    ['a malformed id', batch([event(1)], { id: 'ABC' }), 400, 'id'],
    ['an unknown event', batch([{ ...event(1), event: 'keystrokes' }]), 400, 'events'],
    ['a sequence number below 1', batch([event(0)]), 400, 'events'],
    ['too many records', batch(Array.from({ length: 33 }, (_, i) => event(i + 1))), 400, 'events'],
    ['not an object', [1, 2], 400, 'json'],
  ])('refuses %s', async (_what, body, status, code) => {
    service = await startTestService();
    const { client } = await quickPerson(service.running.port, 'Ann');
    expect(await client.post('/api/diagnostics', body)).toMatchObject({ status, body: { code } });
    expect(service.db.prepare('SELECT count(*) FROM diagnostics').pluck().get()).toBe(0);
  });

  it('takes uploads from signed-in people only', async () => {
    service = await startTestService();
    expect(await new Client(service.running.port).post('/api/diagnostics', batch([event(1)]))).toMatchObject({ status: 401, body: { code: 'auth' } });
  });
});
