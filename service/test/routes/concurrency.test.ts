// Requests sent all at once: limits and single-use codes must hold however
// the service interleaves them (several handlers wait on a password hash or
// a body at the same moment).
import { request } from 'node:http';
import { describe, expect, it } from 'vitest';
import { LOGIN_FAILURES } from '../../src/routes/auth';
import { Client, FakeClock, lastCode, PASSWORD, signUp, servicesPerTest, type ApiResponse } from '../testing/helpers';

const start = servicesPerTest();

const statuses = (answers: readonly { status: number }[]): number[] => answers.map((answer) => answer.status).sort((a, b) => a - b);

describe('sign-in pause', () => {
  it('holds for wrong passwords sent all at once: no more than the allowed number are even tried', async () => {
    const { port } = await start({ clock: new FakeClock() });
    await signUp(new Client(port), 'ann@example.test', 'Ann');
    const tries = Array.from({ length: LOGIN_FAILURES + 6 }, () => new Client(port).post('/api/auth/login', { email: 'ann@example.test', password: 'not the one' }));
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
