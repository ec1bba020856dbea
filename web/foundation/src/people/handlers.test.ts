// @vitest-environment happy-dom
// The office session's people and presence: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { ANN, harness } from '../session/testing/harness';
import { itHandles, itSends, settle, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([
    {
      name: 'emote',
      call: (t) => {
        t.session.emote(4);
      },
      sent: { t: 'emo', n: 4 },
    },
    { name: 'hand', call: (t) => t.session.hand(true), sent: { t: 'hand', b: true } },
    { name: 'toggleHand (roster says lowered)', call: (t) => t.session.toggleHand(), sent: { t: 'hand', b: true } },
    { name: 'wave', call: (t) => t.session.wave(7), sent: { t: 'wave', id: 7 } },
    { name: 'setStatus', call: (t) => t.session.setStatus('invisible'), sent: { t: 'st', v: 'invisible' } },
    { name: 'setConsent', call: (t) => t.session.setConsent(true), sent: { t: 'consent', b: true } },
    { name: 'note', call: (t) => t.session.note('  In a meeting  '), sent: { t: 'note', text: 'In a meeting' } },
    {
      name: 'syncNearby',
      call: (t) => t.session.syncNearby(),
      sent: { t: 'nearby', nearby: { mode: 'none', listen: false, share: false, background: false } },
    },
    { name: 'reportActivity', call: (t) => t.session.reportActivity('code'), sent: { t: 'activity', v: 'code' } },
  ]);

  it('toggleHand inverts the last request within a second, then follows the roster', async () => {
    const t = harness();
    await t.start();
    t.session.toggleHand();
    t.advance(500);
    t.session.toggleHand();
    t.advance(1000);
    // The roster still shows the hand down.
    t.session.toggleHand();
    expect(
      t
        .sent()
        .filter((m) => m['t'] === 'hand')
        .map((m) => m['b']),
    ).toEqual([true, false, true]);
  });
});

describe('the applaud emote', () => {
  it.each([
    ['plays the applause sound with the setting on', true, 2],
    ['stays silent with the setting off', false, 0],
  ])('%s', async (_, applauseSound, heard) => {
    const t = harness();
    await t.start();
    t.store.patch({ settings: { ...t.store.get().settings, applauseSound } });
    t.session.emote(6);
    t.receive({ t: 'w', m: [[7, 40, 40, 0]] });
    t.receive({ t: 'e', id: 7, v: 6 });
    t.receive({ t: 'e', id: 7, v: 4 });
    expect(t.alerts.applause).toBe(heard);
  });
});

describe('status notes', () => {
  const coder = '👩🏽‍💻'; // one grapheme of four code points
  it.each<[string, string, string | null, string]>([
    ['sixty joined emoji are kept and sent whole', coder.repeat(60), coder.repeat(60), ''],
    ['one grapheme more is refused, and the member told so', coder.repeat(61), null, 'A status note can have at most 60 characters.'],
    ['a line break is refused', 'In a\nmeeting', null, 'A status note is one line, without special characters.'],
  ])('%s', async (_, value, kept, toast) => {
    const t = harness({ note: 'Before' });
    await t.start();
    const earlier = t.sent().length;
    t.session.note(value);
    const sent = t.sent().slice(earlier);
    expect(sent).toEqual(kept === null ? [] : [{ t: 'note', text: kept }]);
    expect(t.note()).toBe(kept ?? 'Before');
    expect(t.store.get().toast).toBe(toast);
  });
});

describe('OfficeSession roster', () => {
  it('roster updates: added, changed and removed people, the own status, and a directory reload for a new member', async () => {
    const t = harness();
    await t.start();
    await settle();
    const loads = () => t.requests.filter((r) => r === '/api/members').length;
    expect(loads()).toBe(1);
    t.receive({
      t: 'p',
      a: [
        { ...ANN, s: 'busy' },
        { id: 9, n: 'Cy', s: 'available', r: 'guest' },
      ],
      d: [7],
    });
    expect([...t.store.get().roster.keys()]).toEqual([5, 9]);
    expect(t.store.get().status).toBe('busy');
    expect(loads()).toBe(1);
    t.receive({
      t: 'p',
      a: [
        { id: 11, n: 'Dee', s: 'available', r: 'member' },
        { ...ANN, s: 'offline' },
      ],
    });
    await settle();
    expect(loads()).toBe(2);
    expect(t.store.get().status).toBe('busy');
    expect(t.store.get().directory).toEqual([{ id: 7, n: 'Bob' }]);
  });
});

describe('OfficeSession automatic away', () => {
  it.each([
    { minutes: 1, awayAfter: 60_000 },
    { minutes: 7, awayAfter: 15 * 60_000 },
  ])('with awayMinutes $minutes goes away after $awayAfter ms without input and comes back on input', async ({ minutes, awayAfter }) => {
    const t = harness();
    t.store.patch({ settings: { ...t.store.get().settings, autoAway: true, awayMinutes: minutes } });
    await t.start();
    // Checked every 15 s: the first check at or after the idle time sets away.
    t.advance(awayAfter - 15_000);
    expect(t.store.get().status).toBe('available');
    t.advance(15_000);
    expect(t.store.get().status).toBe('away');
    expect(t.sent().at(-1)).toEqual({ t: 'st', v: 'away' });
    t.win.dispatchEvent(new Event('pointermove'));
    expect(t.store.get().status).toBe('available');
    expect(t.sent().at(-1)).toEqual({ t: 'st', v: 'available' });
  });

  it('never during a conversation, and input does not lift an away the user chose', async () => {
    const t = harness();
    t.store.patch({ settings: { ...t.store.get().settings, autoAway: true, awayMinutes: 1 } });
    await t.start();
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1' });
    t.advance(120_000);
    expect(t.store.get().status).toBe('available');
    t.session.setStatus('away');
    t.win.dispatchEvent(new Event('keydown'));
    expect(t.store.get().status).toBe('away');
  });
});

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'wv opens the wave card for 20 s',
      messages: [{ t: 'wv', from: 7, n: 'Bob' }],
      check: (t) => {
        expect(t.store.get().wave).toEqual({ id: 7, name: 'Bob' });
        expect(t.alerts.notices).toEqual(['Bob waved at you 👋']);
        t.advance(19_999);
        expect(t.store.get().wave).not.toBeNull();
        t.advance(1);
        expect(t.store.get().wave).toBeNull();
      },
    },
    {
      name: 'wvr "busy" toasts with the name from the roster',
      messages: [{ t: 'wvr', id: 7, st: 'busy' }],
      check: (t) => {
        expect(t.store.get().toast).toBe("Bob is busy and won't be disturbed.");
      },
    },
    {
      name: 'friend toasts and reloads the friends',
      messages: [{ t: 'friend', state: 'in', n: 'Bob' }],
      check: (t) => {
        expect(t.store.get().toast).toBe('Bob wants to be friends');
        expect(t.requests).toContain('/api/friends');
      },
    },
  ]);
});
