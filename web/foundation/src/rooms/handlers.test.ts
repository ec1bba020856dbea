// @vitest-environment happy-dom
// The office session's rooms and knocks: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { harness } from '../session/testing/harness';
import { itHandles, itSends, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([
    { name: 'lock', call: (t) => t.session.lock(false), sent: { t: 'lock', b: false } },
    { name: 'knock', call: (t) => t.session.knock(0), sent: { t: 'knock', n: 0 } },
    { name: 'answerKnock', call: (t) => t.session.answerKnock(7, true), sent: { t: 'kans', id: 7, b: true } },
    { name: 'deskCheck', call: (t) => t.session.deskCheck(3), sent: { t: 'desk_check', id: 3 } },
    // The room (cells 0..3, 0..3) is free: its centre's first cell.
    { name: 'walkToArea', call: (t) => t.session.walkToArea(0), sent: { t: 'go', x: 1, y: 1 } },
  ]);

  it('the locked room within reach is in the store for the knock offer', async () => {
    const t = harness();
    await t.start();
    // The greeting locks room 0 and puts Ann 34 pixels from it.
    expect(t.store.get().knockable).toBe(-1);
    t.session.world?.frame(t.clock.monotonic + 1000);
    expect(t.store.get().knockable).toBe(0);
    t.receive({ t: 'deny', d: [], lk: [] });
    t.session.world?.frame(t.clock.monotonic + 2000);
    expect(t.store.get().knockable).toBe(-1);
  });

  it('walkToArea sends nothing for an area that is not on the map', async () => {
    const t = harness();
    await t.start();
    const before = t.sent().length;
    expect(t.session.walkToArea(9)).toBe(false);
    expect(t.sent()).toHaveLength(before);
  });
});

describe('OfficeSession handlers', () => {
  it('knock answers clear the pending knock', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'knk', id: 7, n: 'Bob', a: 'Aurora room' });
    t.session.answerKnock(7, false);
    expect(t.store.get().knock).toBeNull();
    expect(t.sent().at(-1)).toEqual({ t: 'kans', id: 7, b: false });
  });

  itHandles([
    {
      name: 'knk stores the knock with its cue and notice; knk done clears it',
      messages: [{ t: 'knk', id: 7, n: 'Bob', a: 'Aurora room' }],
      check: (t) => {
        expect(t.store.get().knock).toEqual({ id: 7, name: 'Bob', area: 'Aurora room' });
        expect(t.alerts.cues).toEqual(['knock']);
        expect(t.alerts.notices).toEqual(['Knock · Aurora room']);
        t.receive({ t: 'knk', id: 8, done: true });
        expect(t.store.get().knock).not.toBeNull();
        t.receive({ t: 'knk', id: 7, done: true });
        expect(t.store.get().knock).toBeNull();
      },
    },
    {
      name: 'knr "ok" toasts the entry',
      messages: [{ t: 'knr', st: 'ok', a: 'Aurora room' }],
      check: (t) => {
        expect(t.store.get().toast).toBe('You can now enter Aurora room.');
      },
    },
    {
      name: 'knr "wait" toasts the wait',
      messages: [{ t: 'knr', st: 'wait', a: 'Aurora room' }],
      check: (t) => {
        expect(t.store.get().toast).toBe('Knocking on Aurora room. Waiting for an answer…');
      },
    },
    {
      name: 'deny and ac update locks, denials and counts',
      messages: [
        { t: 'deny', d: [1], lk: [0, 1] },
        { t: 'ac', c: [0, 12] },
      ],
      check: (t) => {
        expect(t.store.get().locked).toEqual([0, 1]);
        expect([...(t.session.world?.deny ?? [])]).toEqual([1]);
        expect(t.store.get().areaCounts).toEqual([0, 12]);
      },
    },
    {
      name: 'ac keeps each count at its area when an entry is not a count',
      messages: [{ t: 'ac', c: [3, 'x', -1, 2.5, 4] }],
      check: (t) => {
        expect(t.store.get().areaCounts).toEqual([3, 0, 0, 0, 4]);
      },
    },
    {
      name: 'the greeting gives the rooms list the map areas; a new map its own',
      messages: [],
      check: (t) => {
        expect(t.store.get().areas.map((a) => a.id)).toEqual(['aurora', 'hall']);
        const map = {
          ...(t.session.world?.world?.map ?? {}),
          areas: [{ id: 'lounge', name: 'Lounge', kind: 'zone', x: 0, y: 0, w: 10, h: 8 }],
        };
        t.receive({ t: 'map', map });
        expect(t.store.get().areas.map((a) => a.id)).toEqual(['lounge']);
      },
    },
    {
      name: 'obj opens the object',
      messages: [{ t: 'obj', k: 'note', l: 'Menu', d: 'Soup' }],
      check: (t) => {
        expect(t.store.get().object).toEqual({ k: 'note', l: 'Menu', d: 'Soup' });
      },
    },
    {
      name: 'office renames the office and reloads the spaces',
      messages: [{ t: 'office', n: 'New name' }],
      check: (t) => {
        expect(t.store.get().office).toBe('New name');
        expect(t.store.get().space.name).toBe('New name');
        expect(t.router.spaces).toBe(1);
      },
    },
  ]);
});
