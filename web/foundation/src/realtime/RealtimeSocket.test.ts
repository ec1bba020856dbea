import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RealtimeSocket, type RealtimeMessage, type SocketEnv, type SocketEvent, type SocketState } from './RealtimeSocket';
import { socketUrl } from './socketUrl';
import { SocketScript } from './testing/scriptedSocket';

// The wall clock and the monotonic clock are the test's; timers are faked.
function setup(random: () => number = () => 0.5) {
  const script = new SocketScript();
  const clock = { now: 0, monotonic: 0 };
  const records: { event: SocketEvent; data?: Readonly<Record<string, number>> }[] = [];
  const errors: unknown[] = [];
  const env: SocketEnv = {
    url: () => 'ws://office.test/ws?space=team&diag=0123456789abcdef01234567',
    open: script.open,
    now: () => clock.now,
    monotonic: () => clock.monotonic,
    random,
    diagnostics: {
      record: (event, data) => records.push(data ? { event, data } : { event }),
      recordError: (_event, error) => errors.push(error),
    },
  };
  const messages: RealtimeMessage[] = [];
  const states: SocketState[] = [];
  const evictions: boolean[] = [];
  const socket = new RealtimeSocket(
    (message) => messages.push(message),
    (state) => states.push(state),
    (guest) => evictions.push(guest),
    env,
  );
  // Moves both clocks and the timers together.
  const advance = (ms: number) => {
    clock.now += ms;
    clock.monotonic += ms;
    vi.advanceTimersByTime(ms);
  };
  return { script, clock, records, errors, messages, states, evictions, socket, advance };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('RealtimeSocket reconnects', () => {
  it.each([
    { random: 0, factor: 0.6 },
    { random: 0.5, factor: 1 },
    { random: 0.75, factor: 1.2 },
  ])('after failures waits 400, 800, 1600 ms × $factor, and 400 again after an open (random $random)', ({ random, factor }) => {
    const t = setup(() => random);
    t.socket.connect();
    expect(t.states).toEqual(['connecting']);
    const expectRetryAfter = (base: number) => {
      const count = t.script.sockets.length;
      t.script.last.closed(1006);
      const delay = base * factor;
      t.advance(delay - 1);
      expect(t.script.sockets.length, `no attempt before ${delay} ms`).toBe(count);
      t.advance(1);
      expect(t.script.sockets.length, `an attempt at ${delay} ms`).toBe(count + 1);
    };
    expectRetryAfter(400);
    expectRetryAfter(800);
    expectRetryAfter(1600);
    t.script.last.open();
    expectRetryAfter(400);
    // Only the first attempt says "connecting": a retry runs with the base already doubled.
    expect(t.states).toEqual(['connecting', ...Array<string>(6).fill('reconnecting'), 'open', 'reconnecting', 'reconnecting']);
  });

  it('caps the base at 8000 ms and keeps trying', () => {
    const t = setup(() => 0.5);
    t.socket.connect();
    for (const base of [400, 800, 1600, 3200, 6400, 8000, 8000]) {
      const count = t.script.sockets.length;
      t.script.last.closed(1006);
      t.advance(base - 1);
      expect(t.script.sockets.length).toBe(count);
      t.advance(1);
      expect(t.script.sockets.length).toBe(count + 1);
    }
  });

  it('an error on the socket closes it, and the close is handled like any other', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    t.script.last.error();
    expect(t.script.last.closedWith).toEqual({});
    t.script.last.closed(1006);
    t.advance(400);
    expect(t.script.sockets).toHaveLength(2);
  });

  it('ignores every event of a socket that connect() replaced', () => {
    const t = setup();
    t.socket.connect();
    const old = t.script.last;
    old.open();
    t.socket.connect();
    old.message({ t: 'hello' });
    old.closed(1006);
    t.advance(60_000);
    expect(old.closedWith).toEqual({});
    expect(t.messages).toEqual([]);
    expect(t.script.sockets).toHaveLength(2);
  });
});

describe('RealtimeSocket close codes', () => {
  it('4001: "replaced", and never reconnects by itself', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    t.script.last.closed(4001, 'replaced');
    t.advance(120_000);
    expect(t.states.at(-1)).toBe('replaced');
    expect(t.script.sockets).toHaveLength(1);
    expect(t.evictions).toEqual([]);
  });

  it.each([
    { reason: 'guest pass expired', guest: true },
    { reason: 'removed', guest: false },
    { reason: 'Guest pass expired', guest: false },
  ])('4003 with reason "$reason": evicted (guest pass $guest), no reconnect, base back to 400', ({ reason, guest }) => {
    const t = setup();
    t.socket.connect();
    t.script.last.closed(1006);
    t.advance(400);
    t.script.last.closed(4003, reason);
    t.advance(120_000);
    expect(t.evictions).toEqual([guest]);
    expect(t.script.sockets).toHaveLength(2);
    expect(t.socket.backoff).toBe(400);
    // The session decides what eviction means; the socket reports no state for it.
    expect(t.states).toEqual(['connecting', 'reconnecting', 'reconnecting']);
  });

  it('close(): records ws_stop, closes with 1000 "bye", no reconnect and no state change', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    t.socket.close();
    expect(t.script.last.closedWith).toEqual({ code: 1000, reason: 'bye' });
    t.script.last.closed(1000, 'bye');
    t.advance(120_000);
    expect(t.script.sockets).toHaveLength(1);
    expect(t.states).toEqual(['connecting', 'open']);
    expect(t.records.map((r) => r.event)).toEqual(['ws_connect', 'ws_open', 'ws_stop', 'ws_close']);
    expect(t.records.at(-1)?.data).toEqual({ code: 1000, intentional: 1 });
  });
});

describe('RealtimeSocket send', () => {
  it('returns false while not open and sends nothing later (no queue)', () => {
    const t = setup();
    t.socket.connect();
    expect(t.socket.send({ t: 'chat', sc: 'o', text: 'before open' })).toBe(false);
    t.script.last.open();
    expect(t.socket.send({ t: 'st', v: 'busy' })).toBe(true);
    t.script.last.closed(1006);
    expect(t.socket.send({ t: 'chat', sc: 'o', text: 'during reconnect' })).toBe(false);
    t.advance(400);
    t.script.last.open();
    t.advance(4999);
    expect(t.script.sockets[0]?.messages()).toEqual([{ t: 'st', v: 'busy' }]);
    expect(t.script.last.sent).toEqual([]);
  });
});

describe('RealtimeSocket receive', () => {
  it('answers pong itself: never delivered, rtt = whole ms between ping and pong', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    t.clock.monotonic = 1000.4;
    t.advance(5000);
    const ping = t.script.last.messages()[0];
    expect(ping).toEqual({ t: 'ping', c: 6000 });
    t.clock.monotonic = 6037.2;
    t.script.last.message({ t: 'pong', c: ping?.['c'] });
    expect(t.socket.rtt).toBe(37);
    expect(t.messages).toEqual([]);
  });

  it('passes other messages on; bad JSON is recorded and dropped; binary frames count only as liveness', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    t.script.last.receive('{"t":');
    t.script.last.receive(new ArrayBuffer(4));
    t.script.last.receive('[1,2]');
    t.script.last.message({ t: 'w', m: [[2, 10, 20, 0]] });
    expect(t.messages).toEqual([{ t: 'w', m: [[2, 10, 20, 0]] }]);
    expect(t.errors).toHaveLength(1);
    expect(t.errors[0]).toBeInstanceOf(SyntaxError);
    expect(t.script.last.closedWith).toBeNull();
  });
});

describe('RealtimeSocket heartbeat', () => {
  // After the open at 0 no frame arrives. Ticks come every 5 s; `lateTick`
  // makes the tick after the first silent one fire 12 s late.
  function silentLink(lateTick: boolean) {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    for (let i = 0; i < 7; i++) t.advance(5000);
    // At 35 s the link has been silent for more than 30 s: one ping more.
    expect(t.script.last.tags()).toEqual(Array(7).fill('ping'));
    if (lateTick) {
      // The timer was throttled: the wall clock ran 12 s while the tick came once.
      t.clock.now += 7000;
      t.advance(5000);
    } else {
      t.advance(5000);
    }
    return t;
  }

  it('declares a stall on the second on-time silent tick and reconnects at once from base 800', () => {
    const t = silentLink(false);
    expect(t.script.sockets).toHaveLength(2);
    expect(t.records.find((r) => r.event === 'ws_stalled')?.data).toEqual({ ms: 40_000 });
    expect(t.states.at(-1)).toBe('reconnecting');
    expect(t.socket.backoff).toBe(800);
  });

  it('a tick 12 s late does not reconnect even after 31 s of silence; the next on-time silent tick does', () => {
    const t = silentLink(true);
    expect(t.script.sockets).toHaveLength(1);
    expect(t.script.last.tags()).toHaveLength(8);
    t.advance(5000);
    expect(t.script.sockets).toHaveLength(2);
    expect(t.records.find((r) => r.event === 'ws_stalled')?.data).toEqual({ ms: 52_000 });
  });

  it('any frame between the silent ticks clears the suspicion', () => {
    const t = setup();
    t.socket.connect();
    t.script.last.open();
    for (let i = 0; i < 7; i++) t.advance(5000);
    t.script.last.receive(new ArrayBuffer(1));
    // Silent again from 35 s: suspicious at 70 s, stalled at 75 s.
    for (let i = 0; i < 7; i++) t.advance(5000);
    expect(t.script.sockets).toHaveLength(1);
    t.advance(5000);
    expect(t.script.sockets).toHaveLength(2);
  });
});

describe('socketUrl', () => {
  it.each([
    {
      protocol: 'https:',
      query: 'space=team&via=https%3A%2F%2Fother.test',
      url: 'wss://office.test/ws?space=team&via=https%3A%2F%2Fother.test&diag=0123456789abcdef01234567',
    },
    { protocol: 'http:', query: 'space=team', url: 'ws://office.test/ws?space=team&diag=0123456789abcdef01234567' },
    { protocol: 'http:', query: '', url: 'ws://office.test/ws?diag=0123456789abcdef01234567' },
  ])('$protocol with "$query"', ({ protocol, query, url }) => {
    expect(socketUrl({ protocol, host: 'office.test' }, new URLSearchParams(query), '0123456789abcdef01234567')).toBe(url);
  });
});
