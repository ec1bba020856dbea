// What the session tests of every feature share: English texts and fake
// timers, and the two table shapes (a sender's message, a handler's effect).
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { onPageEvent, type PageEventName } from '../../events/pageEvents';
import { setLocale } from '../../i18n/locale';
import { harness, type Harness } from './harness';

export function setUpSessionTests(): void {
  beforeAll(() => {
    setLocale('en');
  });
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });
}

// Lets promise callbacks run (fake timers leave microtasks alone).
export const settle = () => vi.advanceTimersByTimeAsync(0);

export interface SendingCase {
  readonly name: string;
  readonly call: (t: Harness) => unknown;
  readonly sent: Record<string, unknown>;
}

export function itSends(cases: SendingCase[]): void {
  it.each(cases)('$name sends its message while open, and nothing while the link is down', async ({ call, sent }) => {
    const t = harness();
    await t.start();
    const before = t.sent().length;
    call(t);
    expect(t.sent().slice(before)).toEqual([sent]);
    t.socket().closed(1006);
    const down = t.socket();
    call(t);
    expect(down.messages().filter((m) => m['t'] !== 'ping')).toHaveLength(before + 1);
  });
}

export interface HandlerCase {
  readonly name: string;
  readonly messages: readonly Record<string, unknown>[];
  readonly check: (t: Harness, events: readonly string[]) => void;
}

const WATCHED: PageEventName[] = [
  'zarn:map-updated',
  'zarn:music-library',
  'zarn:recording-changed',
  'zarn:provider-change',
  'zarn:desktop-desk',
];

export function itHandles(cases: HandlerCase[]): void {
  it.each(cases)('$name', async ({ messages, check }) => {
    const t = harness();
    await t.start();
    const events: string[] = [];
    const offs = WATCHED.map((name) => onPageEvent(name, () => events.push(name)));
    for (const message of messages) t.receive(message);
    check(t, events);
    for (const off of offs) off();
  });
}
