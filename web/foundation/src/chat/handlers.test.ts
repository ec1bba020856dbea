// @vitest-environment happy-dom
// The office session's chat: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { onPageEvent, type PageEventName } from '../events/pageEvents';
import { harness, hello } from '../session/testing/harness';
import { itHandles, itSends, settle, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([
    {
      name: 'chat (office)',
      call: (t) => t.session.chat('o', 'hello', 0, [7], 12),
      sent: { t: 'chat', sc: 'o', text: 'hello', mentions: [7], reply: 12 },
    },
  ]);

  it('conversation chat needs the conversation the draft was written for', async () => {
    const t = harness();
    await t.start();
    expect(t.session.chat('g', 'hi', 1)).toBe(false);
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1' });
    const key = t.store.get().conv?.['chatKey'] as number;
    expect(t.session.chat('g', 'hi', key + 1)).toBe(false);
    expect(t.session.chat('g', 'hi', key)).toBe(true);
    expect(t.sent().at(-1)).toEqual({ t: 'chat', sc: 'g', text: 'hi' });
  });
});

describe('OfficeSession chat', () => {
  it('a repeated office message id is dropped; one without an id is always appended', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'c', id: 41, sc: 'o', f: 7, x: 'one', ts: 1_700_000_000 });
    t.receive({ t: 'c', id: 41, sc: 'o', f: 7, x: 'one', ts: 1_700_000_000 });
    t.receive({ t: 'c', sc: 'o', f: 7, x: 'unsaved', ts: 1_700_000_000_500 });
    t.receive({ t: 'c', sc: 'o', f: 7, x: 'unsaved', ts: 1_700_000_000_500 });
    t.receive({ t: 'c', id: 42, sc: 'o', f: 5, x: 'mine', ts: 1_700_000_001 });
    const chat = t.store.get().chat;
    expect(chat.map((item) => [item['text'], item['canonical']])).toEqual([
      ['one', true],
      ['unsaved', false],
      ['unsaved', false],
      ['mine', true],
    ]);
    expect(chat[0]).toMatchObject({ id: 41, sc: 'o', from: 7, ts: 1_700_000_000_000 });
    expect(chat[1]?.['id']).not.toBe(chat[2]?.['id']);
    // Messages of others count as unread and get a notice; the own do not.
    expect(t.store.get().unread).toBe(3);
    expect(t.features.calls.filter((c) => c[0] === 'chatNotice')).toHaveLength(3);
  });

  it('a reconnect replaces the office history and keeps conversation messages, without duplicates', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1' });
    t.receive({ t: 'c', id: 1, sc: 'o', f: 7, x: 'office', ts: 1 });
    t.receive({ t: 'c', id: 2, sc: 'g', f: 7, x: 'in the call', ts: 2 });
    t.socket().closed(1012);
    t.advance(400);
    t.socket().open();
    t.receive(
      hello({
        chat: [
          { id: 1, sc: 'o', f: 7, x: 'office', ts: 1, n: 'Bob' },
          { id: 3, sc: 'o', f: 7, x: 'while away', ts: 3 },
        ],
      }),
    );
    t.receive({ t: 'c', id: 3, sc: 'o', f: 7, x: 'while away', ts: 3 });
    expect(t.store.get().chat.map((item) => item['text'])).toEqual(['office', 'while away', 'in the call']);
  });

  it('keeps the last 300 messages', async () => {
    const t = harness();
    await t.start();
    for (let id = 1; id <= 305; id++) t.receive({ t: 'c', id, sc: 'o', f: 7, x: `m${id}`, ts: id });
    const chat = t.store.get().chat;
    expect(chat).toHaveLength(300);
    expect(chat[0]?.['id']).toBe(6);
  });

  it('direct messages: de-duplicated, hidden marks respected, read marks, list reloads, recordings announced', async () => {
    const t = harness();
    await t.start();
    t.store.patch({ dmThread: { peer: 7, name: 'Bob', messages: [{ id: 1, f: 5, to: 7, x: 'hi', ts: 1 }] } });
    const received: PageEventName[] = [];
    const off = onPageEvent('zarn:recording-received', () => received.push('zarn:recording-received'));
    t.receive({ t: 'dm', m: { id: 2, f: 7, to: 5, x: 'zarn-recording:{}', ts: 2 }, n: 'Bob' });
    t.receive({ t: 'dm', m: { id: 2, f: 7, to: 5, x: 'zarn-recording:{}', ts: 2 }, n: 'Bob' });
    t.receive({ t: 'dmread', id: 7 });
    t.receive({ t: 'dm_hidden', peer: 7, through: 1 });
    t.receive({ t: 'dm', m: { id: 1, f: 7, to: 5, x: 'old', ts: 1 }, n: 'Bob' });
    off();
    await settle();
    expect(t.store.get().dmThread?.['messages']).toEqual([{ id: 2, f: 7, to: 5, x: 'zarn-recording:{}', ts: 2 }]);
    expect(received).toEqual(['zarn:recording-received']);
    expect(t.store.get().dmUnread).toBe(3);
    expect(t.features.calls.filter((c) => c[0] === 'chatNotice')).toHaveLength(1);
  });
});

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'ann shows the announcement',
      messages: [{ t: 'ann', n: 'Ann', x: 'Lunch!' }],
      check: (t) => {
        expect(t.store.get().announcement).toEqual({ name: 'Ann', text: 'Lunch!' });
        expect(t.alerts.notices).toEqual(['Announcement from Ann']);
      },
    },
  ]);
});
