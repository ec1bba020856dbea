import { describe, expect, it } from 'vitest';
import { parseMe, readMe, type Fetch } from './me';

describe('parseMe', () => {
  it.each([
    ['signed out', { authenticated: false }, { status: 'signed-out' }],
    ['signed out ignores other fields', { authenticated: false, id: 3 }, { status: 'signed-out' }],
    ['account', { authenticated: true, id: 7, kind: 'account' }, { status: 'signed-in', id: 7, kind: 'account' }],
    ['guest', { authenticated: true, id: 8, kind: 'guest' }, { status: 'signed-in', id: 8, kind: 'guest' }],
    ['no kind is legacy', { authenticated: true, id: 9 }, { status: 'signed-in', id: 9, kind: 'legacy' }],
    ['unknown kind is legacy', { authenticated: true, id: 9, kind: 'robot' }, { status: 'signed-in', id: 9, kind: 'legacy' }],
  ])('%s', (_name, body, expected) => {
    expect(parseMe(body)).toEqual(expected);
  });

  it.each([
    ['null', null],
    ['an array', [{ authenticated: false }]],
    ['a string', 'false'],
    ['authenticated missing', {}],
    ['authenticated as a string', { authenticated: 'false' }],
    ['authenticated as a number', { authenticated: 0 }],
    ['signed in without id', { authenticated: true }],
    ['signed in with id 0 (nobody)', { authenticated: true, id: 0 }],
    ['signed in with a negative id', { authenticated: true, id: -4 }],
    ['signed in with a fractional id', { authenticated: true, id: 1.5 }],
    ['signed in with a string id', { authenticated: true, id: '7' }],
  ])('%s is unavailable, not a guess', (_name, body) => {
    expect(parseMe(body).status).toBe('unavailable');
  });
});

function recordingFetch(answer: () => Promise<Response>) {
  const calls: { input: string; init: RequestInit }[] = [];
  const fetchFn: Fetch = (input, init) => {
    calls.push({ input, init });
    return answer();
  };
  return { calls, fetchFn };
}

describe('readMe', () => {
  it('asks the page origin for /api/me with same-origin cookies and no cache', async () => {
    const { calls, fetchFn } = recordingFetch(() => Promise.resolve(Response.json({ authenticated: false })));
    const controller = new AbortController();
    const state = await readMe(fetchFn, 'https://office.example:8443', controller.signal);
    expect(state).toEqual({ status: 'signed-out' });
    expect(calls).toHaveLength(1);
    expect(calls[0]?.input).toBe('https://office.example:8443/api/me');
    expect(calls[0]?.init).toMatchObject({ method: 'GET', credentials: 'same-origin', cache: 'no-store' });
    expect(calls[0]?.init.signal).toBe(controller.signal);
  });

  it('reads a signed-in answer', async () => {
    const { fetchFn } = recordingFetch(() =>
      Promise.resolve(Response.json({ authenticated: true, id: 12, kind: 'guest', email: '' })),
    );
    expect(await readMe(fetchFn, 'http://127.0.0.1:8750')).toEqual({ status: 'signed-in', id: 12, kind: 'guest' });
  });

  it.each([
    ['a server error', () => Promise.resolve(Response.json({ authenticated: true, id: 1 }, { status: 500 })), 'status 500'],
    ['a 404', () => Promise.resolve(new Response('nope', { status: 404 })), 'status 404'],
    ['a body that is not JSON', () => Promise.resolve(new Response('<html>', { status: 200 })), 'not JSON'],
    ['a network failure', () => Promise.reject(new TypeError('Failed to fetch')), 'Failed to fetch'],
    ['an abort', () => Promise.reject(new DOMException('aborted', 'AbortError')), 'aborted'],
  ])('%s makes the state unavailable', async (_name, answer, reason) => {
    const { fetchFn } = recordingFetch(answer);
    const state = await readMe(fetchFn, 'http://127.0.0.1:8750');
    expect(state.status).toBe('unavailable');
    expect(state.status === 'unavailable' && state.reason).toContain(reason);
  });
});
