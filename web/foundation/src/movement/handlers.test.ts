// @vitest-environment happy-dom
// The office session's movement: what it sends and what the messages it receives do.
import { describe, expect, it } from 'vitest';
import { harness } from '../session/testing/harness';
import { itHandles, itSends, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession sending methods', () => {
  itSends([
    {
      name: 'goToTile',
      call: (t) => {
        t.session.goToTile(3, 4);
      },
      sent: { t: 'go', x: 3, y: 4 },
    },
    { name: 'goToPerson', call: (t) => t.session.goToPerson(7), sent: { t: 'go', id: 7 } },
    { name: 'follow', call: (t) => t.session.follow(0), sent: { t: 'fol', id: 0 } },
    { name: 'lead', call: (t) => t.session.lead(7), sent: { t: 'lead', id: 7 } },
    { name: 'locate', call: (t) => t.session.locate(7), sent: { t: 'loc', id: 7 } },
    { name: 'home', call: (t) => t.session.home(), sent: { t: 'home' } },
  ]);

  it('arrow keys move the member with "in"; the page becoming visible asks for "sync"', async () => {
    const t = harness();
    await t.start();
    t.win.dispatchEvent(Object.assign(new Event('keydown'), { code: 'ArrowRight' }));
    t.win.dispatchEvent(Object.assign(new Event('keyup'), { code: 'ArrowRight' }));
    t.doc.visibilityState = 'hidden';
    t.doc.dispatchEvent(new Event('visibilitychange'));
    t.doc.visibilityState = 'visible';
    t.doc.dispatchEvent(new Event('visibilitychange'));
    const moves = t.sent().filter((m) => m['t'] === 'in');
    expect(moves.map((m) => [m['x'], m['y']])).toEqual([
      [1, 0],
      [0, 0],
    ]);
    expect(t.tags().slice(-3)).toEqual(['nearby', 'sync', 'nearby']);
    expect(t.sent().at(-1)).toEqual({ t: 'nearby', nearby: { mode: 'none', listen: false, share: false, background: false } });
  });
});

describe('OfficeSession movement', () => {
  it('applies world updates for others and ignores the own id', async () => {
    const t = harness();
    await t.start();
    t.receive({
      t: 'w',
      m: [
        [7, 40, 50, 0],
        [5, 999, 999, 0],
      ],
    });
    const world = t.session.world;
    expect(world?.entities.get(7)).toMatchObject({ tx: 40, ty: 50, name: 'Bob' });
    expect(world?.position()).toEqual([88, 88]);
    t.receive({ t: 'w', l: [7, 5] });
    expect(world?.entities.has(7)).toBe(false);
    expect(world?.entities.has(5)).toBe(true);
  });
});

describe('OfficeSession handlers', () => {
  itHandles([
    {
      name: 'home "desk" toasts',
      messages: [{ t: 'home', k: 'desk' }],
      check: (t) => {
        expect(t.store.get().toast).toBe('You are at your desk');
      },
    },
    {
      name: 'go without a route toasts',
      messages: [{ t: 'go', ok: false }],
      check: (t) => {
        expect(t.store.get().toast).toBe('There is no way to get there from here.');
      },
    },
    {
      name: 'fol and lreq follow the leader',
      messages: [
        { t: 'fol', id: 7, n: 'Bob' },
        { t: 'lreq', from: 7, n: 'Bob' },
      ],
      check: (t) => {
        expect(t.store.get().following).toEqual({ id: 7, name: 'Bob' });
        expect(t.store.get().leadRequest).toEqual({ id: 7, name: 'Bob' });
        t.receive({ t: 'fol', id: 0 });
        expect(t.store.get().following).toBeNull();
      },
    },
    {
      name: 'loc shows the marker and its text',
      messages: [{ t: 'loc', ok: true, x: 40, y: 60, a: 'Bob is in the kitchen' }],
      check: (t) => {
        expect(t.scene.locations).toEqual([[40, 60]]);
        expect(t.store.get().toast).toBe('Bob is in the kitchen');
      },
    },
  ]);
});
