import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DiagnosticsLog, type DiagnosticsEnv } from './DiagnosticsLog';
import type { DiagnosticsPage } from './install';
import { errorCode } from './records';

const T0 = 1_700_000_000_000;
const ID = '0123456789abcdef01234567';

function setup(stored?: unknown, overrides: Partial<DiagnosticsEnv> = {}) {
  const clock = { now: T0 };
  const writes: string[] = [];
  const uploads: { url: string; body: Record<string, unknown> }[] = [];
  const beacons: string[] = [];
  let answer: () => Promise<Response> = () => Promise.resolve(new Response(null, { status: 204 }));
  const env: DiagnosticsEnv = {
    now: () => clock.now,
    read: () => stored,
    write: (text) => writes.push(text),
    randomBytes: (count) => new Uint8Array(count).fill(0xab),
    fetch: (url, init) => {
      uploads.push({ url, body: JSON.parse(init.body as string) as Record<string, unknown> });
      return answer();
    },
    sendBeacon: (_url, body) => {
      void body.text().then((text) => beacons.push(text));
      return true;
    },
    online: () => true,
    build: () => 'index-abc123.js',
    endpoint: 'http://office.test/api/diagnostics',
    ...overrides,
  };
  const log = new DiagnosticsLog(env);
  const answerWith = (next: () => Promise<Response>) => {
    answer = next;
  };
  const saved = () => JSON.parse(writes.at(-1) ?? 'null') as { id: string; ack: number; events: { seq: number }[] };
  return { log, clock, writes, uploads, beacons, answerWith, saved };
}

const seqs = (events: readonly { seq: number }[]) => events.map((event) => event.seq);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('DiagnosticsLog.record', () => {
  it('drops the 21st event of one instant and accepts one more 0.5 s later', () => {
    const t = setup();
    const accepted = Array.from({ length: 21 }, () => t.log.record('status', { status: 1 }));
    expect(accepted.filter(Boolean)).toHaveLength(20);
    expect(accepted[20]).toBe(false);
    t.clock.now += 499;
    expect(t.log.record('status')).toBe(false);
    t.clock.now += 1;
    expect(t.log.record('status')).toBe(true);
    expect(t.log.record('status')).toBe(false);
    expect(seqs(t.log.events)).toEqual(Array.from({ length: 21 }, (_, i) => i + 1));
  });

  it('keeps numeric known fields only, rounded and clamped, with the context under the given fields', () => {
    const t = setup();
    t.log.configure(
      () => ({ conn: 1, status: 2, fps: 59.6, note: 7 }),
      () => true,
    );
    t.log.record('ws_close', {
      code: 4001.4,
      status: 3,
      ms: 9_999_999,
      line: -20,
      text: 'hello',
      column: Number.NaN,
      visible: true,
      attempt: '2',
    });
    expect(t.log.events[0]).toEqual({
      event: 'ws_close',
      at: T0,
      seq: 1,
      data: { conn: 1, status: 3, fps: 60, code: 4001, ms: 3_600_000, line: -1, visible: 1 },
    });
  });

  it('keeps the last 128 records and persists the ring with its id', () => {
    const t = setup();
    for (let i = 0; i < 140; i++) {
      t.clock.now += 1000;
      t.log.record('heartbeat');
    }
    expect(seqs(t.log.events)).toEqual(Array.from({ length: 128 }, (_, i) => i + 13));
    const saved = t.saved();
    expect(saved.id).toBe('ab'.repeat(12));
    expect(saved.ack).toBe(0);
    expect(seqs(saved.events)).toEqual(seqs(t.log.events));
  });

  it('never throws when session storage refuses to write', () => {
    const t = setup(undefined, {
      write: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
    });
    expect(t.log.record('boot')).toBe(true);
    expect(t.log.events).toHaveLength(1);
  });
});

describe('DiagnosticsLog restore', () => {
  const record = (seq: number, at = T0 - 1000, event = 'status') => ({ event, at, seq, data: { status: 1 } });

  it.each([
    { name: 'a well-formed id and ack are kept', stored: { id: ID, ack: 2, events: [record(1), record(2), record(3)] }, id: ID, ack: 2 },
    { name: 'an upper-case id is replaced', stored: { id: ID.toUpperCase(), ack: 0, events: [] }, id: 'ab'.repeat(12), ack: 0 },
    { name: 'a short id is replaced', stored: { id: ID.slice(1), events: [] }, id: 'ab'.repeat(12), ack: 0 },
    { name: 'an ack above the highest seq is dropped', stored: { id: ID, ack: 4, events: [record(1), record(3)] }, id: ID, ack: 0 },
    { name: 'a negative ack is dropped', stored: { id: ID, ack: -1, events: [record(1)] }, id: ID, ack: 0 },
    { name: 'a fractional ack is dropped', stored: { id: ID, ack: 0.5, events: [record(1)] }, id: ID, ack: 0 },
    { name: 'nothing stored', stored: undefined, id: 'ab'.repeat(12), ack: 0 },
  ])('$name', ({ stored, id, ack }) => {
    const t = setup(stored);
    expect(t.log.id).toBe(id);
    t.log.record('boot');
    expect(t.saved().ack).toBe(ack);
  });

  it('prunes unknown events, bad seqs and records too old or too far ahead; numbering goes on', () => {
    const t = setup({
      id: ID,
      ack: 0,
      events: [
        record(1, T0 - 24 * 60 * 60 * 1000),
        record(2, T0 - 24 * 60 * 60 * 1000 + 1),
        record(3, T0 + 60_001),
        record(4, T0 + 60_000),
        record(5, T0, 'chat_text'),
        record(0),
        record(2.5),
        { event: 'boot', at: T0, seq: 6, data: { text: 'secret', code: 2 } },
        'junk',
        record(9),
      ],
    });
    expect(t.log.events).toEqual([
      record(2, T0 - 24 * 60 * 60 * 1000 + 1),
      record(4, T0 + 60_000),
      { event: 'boot', at: T0, seq: 6, data: { code: 2 } },
      record(9),
    ]);
    t.log.record('boot');
    expect(t.log.events.at(-1)?.seq).toBe(10);
  });
});

describe('DiagnosticsLog.flush', () => {
  function filled(count: number) {
    const t = setup();
    t.log.configure(
      () => ({}),
      () => true,
    );
    for (let i = 0; i < count; i++) {
      t.clock.now += 1000;
      t.log.record('heartbeat');
    }
    return t;
  }

  it('uploads batches of 16 with id and build; success advances ack', async () => {
    const t = filled(20);
    await t.log.flush();
    await t.log.flush();
    await t.log.flush();
    expect(t.uploads.map((upload) => seqs(upload.body['events'] as { seq: number }[]))).toEqual([
      Array.from({ length: 16 }, (_, i) => i + 1),
      [17, 18, 19, 20],
    ]);
    expect(t.uploads[0]?.url).toBe('http://office.test/api/diagnostics');
    expect(t.uploads[0]?.body['id']).toBe('ab'.repeat(12));
    expect(t.uploads[0]?.body['build']).toBe('index-abc123.js');
    expect(t.saved().ack).toBe(20);
  });

  it.each([
    { name: 'a refusal', answer: () => Promise.resolve(new Response(null, { status: 500 })) },
    { name: 'a network failure', answer: () => Promise.reject(new TypeError('Failed to fetch')) },
  ])('after $name nothing is uploaded for 60 s, and the same batch goes again', async ({ answer }) => {
    const t = filled(3);
    t.answerWith(answer);
    await t.log.flush();
    t.answerWith(() => Promise.resolve(new Response(null, { status: 204 })));
    t.clock.now += 59_999;
    await t.log.flush();
    expect(t.uploads).toHaveLength(1);
    t.clock.now += 1;
    await t.log.flush();
    expect(t.uploads.map((upload) => seqs(upload.body['events'] as { seq: number }[]))).toEqual([
      [1, 2, 3],
      [1, 2, 3],
    ]);
  });

  it('gives up an upload that takes more than 5 s and backs off', async () => {
    const t = filled(1);
    let signal: AbortSignal | undefined;
    const hanging = new DiagnosticsLog({
      now: () => t.clock.now,
      read: () => undefined,
      write: () => undefined,
      randomBytes: (count) => new Uint8Array(count),
      fetch: (_url, init) => {
        signal = init.signal ?? undefined;
        return new Promise((_resolve, reject) => {
          init.signal?.addEventListener('abort', () => {
            reject(new DOMException('aborted', 'AbortError'));
          });
        });
      },
      sendBeacon: () => true,
      online: () => true,
      build: () => 'dev',
      endpoint: '/api/diagnostics',
    });
    hanging.configure(
      () => ({}),
      () => true,
    );
    hanging.record('boot');
    const flushing = hanging.flush();
    vi.advanceTimersByTime(4999);
    expect(signal?.aborted).toBe(false);
    vi.advanceTimersByTime(1);
    await flushing;
    expect(signal?.aborted).toBe(true);
  });

  it.each([
    { name: 'no user is known', allowed: false, online: true },
    { name: 'the browser is offline', allowed: true, online: false },
  ])('uploads nothing while $name', async ({ allowed, online }) => {
    const t = setup(undefined, { online: () => online });
    t.log.configure(
      () => ({}),
      () => allowed,
    );
    t.log.record('boot');
    await t.log.flush();
    await t.log.flush(true);
    expect(t.uploads).toEqual([]);
    expect(t.beacons).toEqual([]);
  });

  it('as a beacon hands the batch to the browser and keeps ack, so the next flush sends it again', async () => {
    const t = filled(2);
    await t.log.flush(true);
    await vi.waitFor(() => {
      expect(t.beacons).toHaveLength(1);
    });
    expect(seqs((JSON.parse(t.beacons[0] ?? '{}') as { events: { seq: number }[] }).events)).toEqual([1, 2]);
    await t.log.flush();
    expect(seqs(t.uploads[0]?.body['events'] as { seq: number }[])).toEqual([1, 2]);
  });
});

describe('errorCode', () => {
  it.each([
    ['Error', new Error('x'), 1],
    ['TypeError', new TypeError('x'), 2],
    ['SyntaxError', new SyntaxError('x'), 5],
    ['NotAllowedError', new DOMException('x', 'NotAllowedError'), 6],
    ['NetworkError', new DOMException('x', 'NetworkError'), 11],
    ['a name not in the table', new DOMException('x', 'QuotaExceededError'), 1],
    ['a plain object named AbortError', { name: 'AbortError' }, 9],
    ['a thrown text', 'a thrown text', 0],
    ['null', null, 0],
    ['a name that is not a text', { name: 42 }, 0],
  ])('%s → %i', (_label, error, code) => {
    expect(errorCode(error)).toBe(code);
  });
});

describe('DiagnosticsLog.install', () => {
  function installed(options: { allowed?: boolean; playing?: boolean; frames?: () => number | undefined } = {}) {
    const t = setup();
    const win = new EventTarget();
    const doc: EventTarget & { visibilityState: DocumentVisibilityState } = Object.assign(new EventTarget(), {
      visibilityState: 'visible' as const,
    });
    let longTask: ((ms: number) => void) | undefined;
    const page: DiagnosticsPage = {
      win,
      doc,
      observeLongTasks: (listener) => {
        longTask = listener;
        return () => undefined;
      },
    };
    const flush = vi.spyOn(t.log, 'flush');
    const uninstall = t.log.install(
      {
        context: () => ({ conn: 1 }),
        allowed: () => options.allowed ?? true,
        frames: options.frames ?? (() => undefined),
        playing: () => options.playing ?? true,
      },
      page,
    );
    const events = () => t.log.events.map((record) => record.event);
    // The watchdog tick `late` ms after its due time.
    const tick = (late = 0) => {
      t.clock.now += 15_000 + late;
      vi.advanceTimersByTime(15_000);
    };
    return { ...t, win, doc, flush, uninstall, events, tick, longTask: (ms: number) => longTask?.(ms) };
  }

  it('records boot once, and page events with their fields', () => {
    const t = installed();
    t.log.install(
      { context: () => ({}), allowed: () => true, frames: () => undefined, playing: () => true },
      { win: t.win, doc: t.doc, observeLongTasks: () => () => undefined },
    );
    t.win.dispatchEvent(Object.assign(new Event('error'), { error: new TypeError('x'), lineno: 12, colno: 7 }));
    t.win.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason: new DOMException('x', 'AbortError') }));
    t.win.dispatchEvent(new Event('offline'));
    t.win.dispatchEvent(new Event('online'));
    t.doc.visibilityState = 'hidden';
    t.doc.dispatchEvent(new Event('visibilitychange'));
    t.win.dispatchEvent(new Event('pagehide'));
    expect(t.log.events.map(({ event, data }) => [event, data])).toEqual([
      ['boot', { conn: 1 }],
      ['js_error', { conn: 1, code: 2, line: 12, column: 7 }],
      ['rejection', { conn: 1, code: 9 }],
      ['network', { conn: 1, online: 0 }],
      ['network', { conn: 1, online: 1 }],
      ['visibility', { conn: 1, visible: 0 }],
      ['page_hide', { conn: 1 }],
    ]);
    // online flushes, hiding and page hide flush as a beacon.
    expect(t.flush.mock.calls).toEqual([[], [true], [true]]);
  });

  it('records a loop stall for a long task of 2 s while visible, at most once a minute', () => {
    const t = installed();
    t.longTask(1999);
    t.longTask(2000);
    t.longTask(5000);
    t.clock.now += 60_000;
    t.doc.visibilityState = 'hidden';
    t.longTask(3000);
    t.doc.visibilityState = 'visible';
    t.longTask(3000);
    expect(t.log.events.filter((r) => r.event === 'loop_stall').map((r) => r.data.ms)).toEqual([2000, 3000]);
  });

  it('the watchdog records a loop stall when it fired more than 30 s late, with the lateness', () => {
    const t = installed();
    t.tick(30_000);
    t.tick(30_001);
    expect(t.log.events.filter((r) => r.event === 'loop_stall').map((r) => r.data.ms)).toEqual([30_001]);
  });

  it.each([
    { name: 'visible, allowed and playing', hidden: false, allowed: true, playing: true, stalls: 1 },
    { name: 'hidden', hidden: true, allowed: true, playing: true, stalls: 0 },
    { name: 'not playing', hidden: false, allowed: true, playing: false, stalls: 0 },
    { name: 'not allowed', hidden: false, allowed: false, playing: true, stalls: 0 },
  ])('a renderer frame counter that stands still for 3 ticks is a render stall only when $name', ({ hidden, allowed, playing, stalls }) => {
    const t = installed({ allowed, playing, frames: () => 42 });
    if (hidden) t.doc.visibilityState = 'hidden';
    for (let i = 0; i < 3; i++) t.tick();
    expect(t.events().filter((e) => e === 'render_stall')).toHaveLength(0);
    for (let i = 0; i < 4; i++) t.tick();
    expect(t.events().filter((e) => e === 'render_stall')).toHaveLength(stalls);
  });

  it('no render stall while frames are drawn or while no renderer runs', () => {
    let frames = 0;
    const drawing = installed({ frames: () => (frames += 10) });
    for (let i = 0; i < 8; i++) drawing.tick();
    expect(drawing.events()).not.toContain('render_stall');
    const none = installed({ frames: () => undefined });
    for (let i = 0; i < 8; i++) none.tick();
    expect(none.events()).not.toContain('render_stall');
  });

  it('sends a heartbeat at most every 60 s while allowed, and flushes on every tick', () => {
    const t = installed();
    for (let i = 0; i < 9; i++) t.tick();
    // Ticks at 15, 30, ... 135 s: heartbeats at 15, 75 and 135 s.
    expect(t.log.events.filter((r) => r.event === 'heartbeat').map((r) => (r.at - T0) / 1000)).toEqual([15, 75, 135]);
    expect(t.flush).toHaveBeenCalledTimes(9);
    const quiet = installed({ allowed: false });
    for (let i = 0; i < 9; i++) quiet.tick();
    expect(quiet.events()).not.toContain('heartbeat');
  });

  it('removes its hooks and timer when uninstalled', () => {
    const t = installed();
    t.uninstall();
    t.win.dispatchEvent(new Event('offline'));
    t.tick();
    expect(t.events()).toEqual(['boot']);
  });
});

describe('DiagnosticsLog.download', () => {
  it('saves the pretty-printed report as zarn-diagnostics-<id>.json', async () => {
    const t = setup({ id: ID, ack: 0, events: [] });
    t.log.record('boot');
    const clicked: { download: string; href: string }[] = [];
    let saved: Blob | undefined;
    vi.stubGlobal(
      'URL',
      Object.assign(Object.create(URL) as typeof URL, {
        createObjectURL: (blob: Blob) => ((saved = blob), 'blob:report'),
        revokeObjectURL: () => undefined,
      }),
    );
    const link = {
      href: '',
      download: '',
      style: { display: '' },
      click: () => clicked.push({ download: link.download, href: link.href }),
      remove: () => undefined,
    };
    const doc = { createElement: () => link, body: { append: () => undefined } } as unknown as Document;
    t.log.download(doc);
    vi.unstubAllGlobals();
    expect(clicked).toEqual([{ download: `zarn-diagnostics-${ID}.json`, href: 'blob:report' }]);
    const text = await saved?.text();
    expect(text).toBe(JSON.stringify({ id: ID, build: 'index-abc123.js', events: t.log.events }, null, 2));
  });
});
