// @vitest-environment happy-dom
// The office session's conversations: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { harness } from '../session/testing/harness';
import { itHandles, itSends, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([{ name: 'retryMedia', call: (t) => t.session.retryMedia(), sent: { t: 'tok' } }]);

  it('a manual media retry within a second counts only after a failure; an activity repeats every 20 s', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1', tok: 'x', url: 'wss://media' });
    expect(t.session.retryMedia()).toBe(true);
    t.advance(300);
    expect(t.session.retryMedia()).toBe(false);
    t.advance(700);
    expect(t.session.retryMedia()).toBe(true);
    t.session.reportActivity('figma');
    t.advance(40_000);
    expect(t.sent().filter((m) => m['t'] === 'activity')).toHaveLength(3);
    t.session.reportActivity('');
    t.advance(40_000);
    expect(t.sent().filter((m) => m['t'] === 'activity')).toHaveLength(4);
  });

  it('scheduled media retries wait 1000, 2000, 4000, then 5000 ms; a join is the recovery and cancels the next', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1', tok: 'x', url: 'wss://media' });
    const tokens = () => t.sent().filter((m) => m['t'] === 'tok').length;
    const waits: number[] = [];
    for (let i = 0; i < 5; i++) {
      t.session.scheduleMediaRetry();
      const before = tokens();
      let waited = 0;
      while (tokens() === before && waited < 10_000) {
        t.advance(100);
        waited += 100;
      }
      waits.push(waited);
    }
    expect(waits).toEqual([1000, 2000, 4000, 5000, 5000]);
    t.session.scheduleMediaRetry();
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1', tok: 'y', url: 'wss://media' });
    const after = tokens();
    t.advance(10_000);
    expect(tokens()).toBe(after);
  });
});

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'conv join, members and leave',
      messages: [
        { t: 'c', id: 1, sc: 'g', f: 7, x: 'old call', ts: 1 },
        { t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1', tok: 'tk', url: 'wss://media' },
      ],
      check: (t) => {
        expect(t.store.get().conv).toMatchObject({ kind: 'p', members: [5, 7], state: 'connecting', meeting: false });
        expect(t.store.get().chat).toEqual([]);
        expect(t.features.calls.filter((c) => c[0] === 'joinConversationMedia')).toHaveLength(1);
        const key = t.store.get().conv?.['chatKey'];
        t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7, 9], room: 'r1' });
        expect(t.store.get().conv).toMatchObject({ chatKey: key, state: 'failed' });
        t.receive({ t: 'conv', op: 'm', m: [5, 9] });
        expect(t.store.get().conv?.['members']).toEqual([5, 9]);
        t.receive({ t: 'conv', op: 'leave' });
        expect(t.store.get().conv).toBeNull();
        expect(t.scene.inConversation.at(-1)).toEqual([]);
        expect(t.records.map((r) => r.event)).toEqual(['session_start', 'conversation_join', 'conversation_join', 'conversation_leave']);
      },
    },
    {
      name: 'spot sets and clears the loudspeaker',
      messages: [{ t: 'spot', sid: 7, n: 'Bob', me: false, fl: true }],
      check: (t) => {
        expect(t.store.get().spotlight).toEqual({ id: 7, name: 'Bob', me: false, state: 'connecting', floor: true });
        t.receive({ t: 'spot', op: 'off' });
        expect(t.store.get().spotlight).toBeNull();
      },
    },
    {
      name: 'near notice: only in the background with a nearby mode',
      messages: [{ t: 'near', op: 'notice' }],
      check: (t) => {
        expect(t.alerts.notices).toEqual([]);
        t.store.patch({ nearbyPrefs: { mode: 'all', listen: true, share: false } });
        t.doc.visibilityState = 'hidden';
        t.receive({ t: 'near', op: 'notice' });
        expect(t.alerts.notices).toEqual(['A conversation is happening nearby.']);
      },
    },
  ]);
});
