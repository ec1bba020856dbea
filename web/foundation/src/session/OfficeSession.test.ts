// @vitest-environment happy-dom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent, type PageEventName } from '../events/pageEvents';
import { setLocale } from '../i18n/locale';
import { ANN, harness, hello, MAP, type Harness } from './testing/harness';

beforeAll(() => {
  setLocale('en');
});
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

// Lets promise callbacks run (fake timers leave microtasks alone).
const settle = () => vi.advanceTimersByTimeAsync(0);

describe('OfficeSession handshake', () => {
  it('applies the greeting, sends nearby, and sends ready once the map is baked and the characters are prepared', async () => {
    const t = harness();
    await t.start();
    const state = t.store.get();
    expect(state).toMatchObject({ meId: 5, role: 'member', status: 'available', office: 'Team office', phase: 'play', locked: [0], mediaAvailable: true, ready: false });
    expect([...state.roster.keys()]).toEqual([5, 7]);
    expect(t.scene.maps).toEqual([MAP]);
    expect(t.sent()).toEqual([{ t: 'nearby', nearby: { mode: 'none', listen: false, share: false, background: false } }]);
    // A bake without the sprite pack does not count.
    t.scene.baked(false);
    await settle();
    expect(t.tags()).not.toContain('ready');
    t.scene.baked(true);
    await settle();
    expect(t.scene.prepared).toHaveLength(1);
    expect(t.scene.prepared[0]?.people.map((p) => p.id)).toEqual([5, 7]);
    expect(t.scene.prepared[0]?.outfit).toBe('frog');
    expect(t.tags()).not.toContain('ready');
    t.scene.charactersLoaded();
    await settle();
    expect(t.tags().filter((tag) => tag === 'ready')).toHaveLength(1);
    expect(t.store.get().ready).toBe(true);
    // Later map installs never send ready again.
    t.receive({ t: 'map', map: MAP });
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await vi.advanceTimersByTimeAsync(3000);
    await settle();
    expect(t.tags().filter((tag) => tag === 'ready')).toHaveLength(1);
  });

  it('waits at most 2500 ms for the characters', async () => {
    const t = harness();
    await t.start();
    t.scene.baked(true);
    await vi.advanceTimersByTimeAsync(2499);
    expect(t.tags()).not.toContain('ready');
    await vi.advanceTimersByTimeAsync(1);
    expect(t.tags()).toContain('ready');
    expect(t.store.get().ready).toBe(true);
  });

  it('without a renderer there is nothing to bake: ready follows the greeting', async () => {
    const t = harness({ scene: false });
    await t.start();
    await settle();
    expect(t.tags()).toEqual(['nearby', 'ready']);
  });

  it('a reconnect greets again: consent, status and note are re-sent, ready after the new bake', async () => {
    const t = harness({ note: 'Back at 3' });
    await t.start();
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await settle();
    t.session.setConsent(true);
    t.session.setStatus('busy');
    t.socket().closed(1006);
    t.advance(400);
    expect(t.script.sockets).toHaveLength(2);
    t.socket().open();
    // The service lost the status; the page's own choice wins.
    t.receive(hello({ status: 'available', roster: [ANN] }));
    expect(t.sent()).toEqual([
      { t: 'nearby', nearby: { mode: 'none', listen: false, share: false, background: false } },
      { t: 'consent', b: true },
      { t: 'st', v: 'busy' },
      { t: 'note', text: 'Back at 3' },
    ]);
    expect(t.store.get().status).toBe('busy');
    expect([...t.store.get().roster.keys()]).toEqual([5]);
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await settle();
    expect(t.tags().at(-1)).toBe('ready');
  });

  it('the first greeting takes the status the service knows', async () => {
    const t = harness();
    await t.session.start({} as HTMLElement);
    t.socket().open();
    t.receive(hello({ status: 'away' }));
    expect(t.store.get().status).toBe('away');
    expect(t.tags()).toContain('st');
  });

  it('a wait for characters that outlives its link sends no ready on the next socket before its hello', async () => {
    const t = harness();
    await t.start();
    t.scene.baked(true);
    // The characters are still loading when the link drops and comes back.
    t.socket().closed(1006);
    t.advance(400);
    expect(t.script.sockets).toHaveLength(2);
    t.socket().open();
    await vi.advanceTimersByTimeAsync(2500);
    t.scene.charactersLoaded();
    await settle();
    expect(t.sent()).toEqual([]);
    // The new greeting arms its own wait, which reports once.
    t.receive(hello());
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await settle();
    expect(t.tags().filter((tag) => tag === 'ready')).toHaveLength(1);
    expect(t.store.get().ready).toBe(true);
  });
});

describe('OfficeSession stop', () => {
  it('says bye, closes the socket, destroys the renderer and resets the office state', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'ac', c: [2, 1] });
    t.receive({ t: 'knk', id: 7, n: 'Bob', a: 'Aurora room' });
    t.receive({ t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1' });
    t.receive({ t: 'c', id: 1, sc: 'o', f: 7, x: 'hi', ts: 1 });
    t.store.patch({ boardKey: 'wall-1' });
    const socket = t.socket();
    t.session.stop();
    expect(socket.tags().at(-1)).toBe('bye');
    expect(socket.closedWith).toEqual({ code: 1000, reason: 'bye' });
    expect(t.scene.destroyed).toBe(true);
    expect(t.store.get()).toMatchObject({ ready: false, conv: null, chat: [], unread: 0, knock: null, locked: [], areaCounts: [], boardKey: '', conn: 'connecting' });
    expect(t.store.get().roster.size).toBe(0);
    expect(t.records.map((r) => r.event)).toEqual(['session_start', 'conversation_join', 'session_stop']);
    // Nothing of the old visit is handled any more.
    socket.message({ t: 'ac', c: [9] });
    t.advance(60_000);
    expect(t.store.get().areaCounts).toEqual([]);
    expect(t.script.sockets).toHaveLength(1);
  });

  it('a bake reported after stop is dropped, and an old handle cannot stop a newer visit', async () => {
    const t = harness();
    const first = await t.start();
    const hooks = t.scene.hooks;
    const socket = t.socket();
    t.session.stop(first);
    hooks?.onBaked(true);
    t.scene.charactersLoaded();
    await vi.advanceTimersByTimeAsync(3000);
    expect(socket.tags()).not.toContain('ready');
    expect(t.store.get().ready).toBe(false);
    await t.session.start({} as HTMLElement);
    t.session.stop(first);
    expect(t.session.active).toBe(true);
  });
});

describe('OfficeSession sending methods', () => {
  const cases: { name: string; call: (t: Harness) => unknown; sent: Record<string, unknown> }[] = [
    { name: 'goToTile', call: (t) => { t.session.goToTile(3, 4); }, sent: { t: 'go', x: 3, y: 4 } },
    { name: 'goToPerson', call: (t) => t.session.goToPerson(7), sent: { t: 'go', id: 7 } },
    { name: 'emote', call: (t) => { t.session.emote(4); }, sent: { t: 'emo', n: 4 } },
    { name: 'hand', call: (t) => t.session.hand(true), sent: { t: 'hand', b: true } },
    { name: 'toggleHand (roster says lowered)', call: (t) => t.session.toggleHand(), sent: { t: 'hand', b: true } },
    { name: 'follow', call: (t) => t.session.follow(0), sent: { t: 'fol', id: 0 } },
    { name: 'lead', call: (t) => t.session.lead(7), sent: { t: 'lead', id: 7 } },
    { name: 'wave', call: (t) => t.session.wave(7), sent: { t: 'wave', id: 7 } },
    { name: 'locate', call: (t) => t.session.locate(7), sent: { t: 'loc', id: 7 } },
    { name: 'lock', call: (t) => t.session.lock(false), sent: { t: 'lock', b: false } },
    { name: 'knock', call: (t) => t.session.knock(0), sent: { t: 'knock', n: 0 } },
    { name: 'answerKnock', call: (t) => t.session.answerKnock(7, true), sent: { t: 'kans', id: 7, b: true } },
    { name: 'chat (office)', call: (t) => t.session.chat('o', 'hello', 0, [7], 12), sent: { t: 'chat', sc: 'o', text: 'hello', mentions: [7], reply: 12 } },
    { name: 'setStatus', call: (t) => t.session.setStatus('invisible'), sent: { t: 'st', v: 'invisible' } },
    { name: 'setConsent', call: (t) => t.session.setConsent(true), sent: { t: 'consent', b: true } },
    { name: 'note', call: (t) => t.session.note('  In a meeting  '), sent: { t: 'note', text: 'In a meeting' } },
    { name: 'home', call: (t) => t.session.home(), sent: { t: 'home' } },
    { name: 'board', call: (t) => t.session.board('wall-1'), sent: { t: 'wb', bk: 'wall-1', op: 'close' } },
    { name: 'retryMedia', call: (t) => t.session.retryMedia(), sent: { t: 'tok' } },
    { name: 'syncNearby', call: (t) => t.session.syncNearby(), sent: { t: 'nearby', nearby: { mode: 'none', listen: false, share: false, background: false } } },
    { name: 'reportActivity', call: (t) => t.session.reportActivity('code'), sent: { t: 'activity', v: 'code' } },
    { name: 'deskCheck', call: (t) => t.session.deskCheck(3), sent: { t: 'desk_check', id: 3 } },
  ];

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

  it('toggleHand inverts the last request within a second, then follows the roster', async () => {
    const t = harness();
    await t.start();
    t.session.toggleHand();
    t.advance(500);
    t.session.toggleHand();
    t.advance(1000);
    // The roster still shows the hand down.
    t.session.toggleHand();
    expect(t.sent().filter((m) => m['t'] === 'hand').map((m) => m['b'])).toEqual([true, false, true]);
  });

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

  it('the page going away says bye without closing', async () => {
    const t = harness();
    await t.start();
    t.win.dispatchEvent(new Event('pagehide'));
    expect(t.tags().at(-1)).toBe('bye');
    expect(t.socket().closedWith).toBeNull();
  });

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

describe('OfficeSession movement and roster', () => {
  it('applies world updates for others and ignores the own id', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'w', m: [[7, 40, 50, 0], [5, 999, 999, 0]] });
    const world = t.session.world;
    expect(world?.entities.get(7)).toMatchObject({ tx: 40, ty: 50, name: 'Bob' });
    expect(world?.position()).toEqual([88, 88]);
    t.receive({ t: 'w', l: [7, 5] });
    expect(world?.entities.has(7)).toBe(false);
    expect(world?.entities.has(5)).toBe(true);
  });

  it('roster updates: added, changed and removed people, the own status, and a directory reload for a new member', async () => {
    const t = harness();
    await t.start();
    await settle();
    const loads = () => t.requests.filter((r) => r === '/api/members').length;
    expect(loads()).toBe(1);
    t.receive({ t: 'p', a: [{ ...ANN, s: 'busy' }, { id: 9, n: 'Cy', s: 'available', r: 'guest' }], d: [7] });
    expect([...t.store.get().roster.keys()]).toEqual([5, 9]);
    expect(t.store.get().status).toBe('busy');
    expect(loads()).toBe(1);
    t.receive({ t: 'p', a: [{ id: 11, n: 'Dee', s: 'available', r: 'member' }, { ...ANN, s: 'offline' }] });
    await settle();
    expect(loads()).toBe(2);
    expect(t.store.get().status).toBe('busy');
    expect(t.store.get().directory).toEqual([{ id: 7, n: 'Bob' }]);
  });

  it('ignores unknown tags, and a message that breaks a handler is recorded without ending the visit', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'no-such-tag', x: 1 });
    // Not a map at all: left alone.
    t.receive({ t: 'map', map: { w: 'wide' } });
    // Shaped like a map, but its props cannot be read.
    t.receive({ t: 'map', map: { w: 2, h: 2, walls: ['..', '..'], props: [null], areas: [] } });
    t.receive({ t: 'ac', c: [3] });
    expect(t.errors).toHaveLength(1);
    expect(t.store.get().areaCounts).toEqual([3]);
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
    t.receive(hello({ chat: [{ id: 1, sc: 'o', f: 7, x: 'office', ts: 1, n: 'Bob' }, { id: 3, sc: 'o', f: 7, x: 'while away', ts: 3 }] }));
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

describe('OfficeSession eviction', () => {
  it.each([
    {
      name: 'guest pass expired, not signed in any more: entry screen with the guest notice',
      reason: 'guest pass expired',
      me: { authenticated: false },
      expect: (t: Harness) => {
        expect(t.store.get()).toMatchObject({ phase: 'join', notice: 'Your guest pass expired. Ask an administrator for a new invite.' });
      },
    },
    {
      name: 'removed, /api/me unreadable: entry screen with the removal notice',
      reason: '',
      me: undefined,
      expect: (t: Harness) => {
        expect(t.store.get()).toMatchObject({ phase: 'join', notice: 'You were removed from this office. Ask an administrator for a new invite.' });
      },
    },
    {
      name: 'denied here with a space of their own: toast, space list, and that space becomes current',
      reason: '',
      me: { authenticated: true, denied: true, space: { slug: 'home', name: 'Home' } },
      expect: (t: Harness) => {
        expect(t.store.get().toast).toBe('You no longer have access to that space.');
        expect(t.router.setSpace).toHaveBeenCalledWith('home', 'Home');
        expect(t.router.spaces).toBe(1);
        expect(t.script.sockets).toHaveLength(1);
      },
    },
    {
      name: 'still allowed in a space: the same socket connects again',
      reason: '',
      me: { authenticated: true, space: { slug: 'team', name: 'Team' } },
      expect: (t: Harness) => {
        expect(t.script.sockets).toHaveLength(2);
        expect(t.store.get().phase).toBe('play');
      },
    },
  ])('$name', async ({ reason, me, expect: check }) => {
    const t = harness(me === undefined ? {} : { me });
    await t.start();
    t.socket().closed(4003, reason);
    expect(t.store.get().conn).toBe('reconnecting');
    await settle();
    check(t);
  });

  it('a result that arrives after stop changes nothing', async () => {
    const t = harness({ me: { authenticated: false } });
    let answer: (body: unknown) => void = () => undefined;
    t.answers.set('/api/me', () => new Promise((resolve) => (answer = resolve)));
    await t.start();
    t.socket().closed(4003, 'guest pass expired');
    t.session.stop();
    answer({ authenticated: false });
    await settle();
    expect(t.store.get().phase).toBe('play');
  });

  it('4001: the store says "replaced" and no reconnect follows', async () => {
    const t = harness();
    await t.start();
    t.socket().closed(4001);
    t.advance(60_000);
    expect(t.store.get().conn).toBe('replaced');
    expect(t.script.sockets).toHaveLength(1);
  });
});

describe('OfficeSession handlers', () => {
  interface Case {
    readonly name: string;
    readonly messages: readonly Record<string, unknown>[];
    readonly check: (t: Harness, events: readonly string[]) => void;
  }
  const watched: PageEventName[] = ['zarn:map-updated', 'zarn:music-library', 'zarn:recording-changed', 'zarn:provider-change', 'zarn:desktop-desk'];
  const cases: Case[] = [
    { name: 'knk stores the knock with its cue and notice; knk done clears it', messages: [{ t: 'knk', id: 7, n: 'Bob', a: 'Aurora room' }], check: (t) => {
      expect(t.store.get().knock).toEqual({ id: 7, name: 'Bob', area: 'Aurora room' });
      expect(t.alerts.cues).toEqual(['knock']);
      expect(t.alerts.notices).toEqual(['Knock · Aurora room']);
      t.receive({ t: 'knk', id: 8, done: true });
      expect(t.store.get().knock).not.toBeNull();
      t.receive({ t: 'knk', id: 7, done: true });
      expect(t.store.get().knock).toBeNull();
    } },
    { name: 'knr "ok" toasts the entry', messages: [{ t: 'knr', st: 'ok', a: 'Aurora room' }], check: (t) => { expect(t.store.get().toast).toBe('You can now enter Aurora room.'); } },
    { name: 'knr "wait" toasts the wait', messages: [{ t: 'knr', st: 'wait', a: 'Aurora room' }], check: (t) => { expect(t.store.get().toast).toBe('Knocking on Aurora room. Waiting for an answer…'); } },
    { name: 'wv opens the wave card for 20 s', messages: [{ t: 'wv', from: 7, n: 'Bob' }], check: (t) => {
      expect(t.store.get().wave).toEqual({ id: 7, name: 'Bob' });
      expect(t.alerts.notices).toEqual(['Bob waved at you 👋']);
      t.advance(19_999);
      expect(t.store.get().wave).not.toBeNull();
      t.advance(1);
      expect(t.store.get().wave).toBeNull();
    } },
    { name: 'wvr "busy" toasts with the name from the roster', messages: [{ t: 'wvr', id: 7, st: 'busy' }], check: (t) => { expect(t.store.get().toast).toBe("Bob is busy and won't be disturbed."); } },
    { name: 'home "desk" toasts', messages: [{ t: 'home', k: 'desk' }], check: (t) => { expect(t.store.get().toast).toBe('You are at your desk'); } },
    { name: 'go without a route toasts', messages: [{ t: 'go', ok: false }], check: (t) => { expect(t.store.get().toast).toBe('There is no way to get there from here.'); } },
    { name: 'fol and lreq follow the leader', messages: [{ t: 'fol', id: 7, n: 'Bob' }, { t: 'lreq', from: 7, n: 'Bob' }], check: (t) => {
      expect(t.store.get().following).toEqual({ id: 7, name: 'Bob' });
      expect(t.store.get().leadRequest).toEqual({ id: 7, name: 'Bob' });
      t.receive({ t: 'fol', id: 0 });
      expect(t.store.get().following).toBeNull();
    } },
    { name: 'loc shows the marker and its text', messages: [{ t: 'loc', ok: true, x: 40, y: 60, a: 'Bob is in the kitchen' }], check: (t) => {
      expect(t.scene.locations).toEqual([[40, 60]]);
      expect(t.store.get().toast).toBe('Bob is in the kitchen');
    } },
    { name: 'deny and ac update locks, denials and counts', messages: [{ t: 'deny', d: [1], lk: [0, 1] }, { t: 'ac', c: [0, 12] }], check: (t) => {
      expect(t.store.get().locked).toEqual([0, 1]);
      expect([...(t.session.world?.deny ?? [])]).toEqual([1]);
      expect(t.store.get().areaCounts).toEqual([0, 12]);
    } },
    { name: 'obj opens the object', messages: [{ t: 'obj', k: 'note', l: 'Menu', d: 'Soup' }], check: (t) => { expect(t.store.get().object).toEqual({ k: 'note', l: 'Menu', d: 'Soup' }); } },
    { name: 'gate runs the door flow', messages: [{ t: 'gate', i: 2 }], check: (t) => { expect(t.requests).toContain('gate 2'); } },
    { name: 'office renames the office and reloads the spaces', messages: [{ t: 'office', n: 'New name' }], check: (t) => {
      expect(t.store.get().office).toBe('New name');
      expect(t.store.get().space.name).toBe('New name');
      expect(t.router.spaces).toBe(1);
    } },
    { name: 'map installs the map, refreshes a room conversation and tells the builder', messages: [
      { t: 'conv', op: 'join', k: 'r', area: 'aurora', name: 'Old', m: [5, 7], room: 'room-aurora' },
      { t: 'map', map: { ...MAP, areas: [{ ...MAP.areas[0], name: 'Aurora' }] } },
    ], check: (t, events) => {
      expect(t.store.get().conv).toMatchObject({ name: 'Aurora', meeting: true });
      expect(t.scene.maps).toHaveLength(2);
      expect(events).toEqual(['zarn:map-updated']);
    } },
    { name: 'conv join, members and leave', messages: [
      { t: 'c', id: 1, sc: 'g', f: 7, x: 'old call', ts: 1 },
      { t: 'conv', op: 'join', k: 'p', name: 'Bob', m: [5, 7], room: 'r1', tok: 'tk', url: 'wss://media' },
    ], check: (t) => {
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
    } },
    { name: 'spot sets and clears the loudspeaker', messages: [{ t: 'spot', sid: 7, n: 'Bob', me: false, fl: true }], check: (t) => {
      expect(t.store.get().spotlight).toEqual({ id: 7, name: 'Bob', me: false, state: 'connecting', floor: true });
      t.receive({ t: 'spot', op: 'off' });
      expect(t.store.get().spotlight).toBeNull();
    } },
    { name: 'near notice: only in the background with a nearby mode', messages: [{ t: 'near', op: 'notice' }], check: (t) => {
      expect(t.alerts.notices).toEqual([]);
      t.store.patch({ nearbyPrefs: { mode: 'all', listen: true, share: false } });
      t.doc.visibilityState = 'hidden';
      t.receive({ t: 'near', op: 'notice' });
      expect(t.alerts.notices).toEqual(['A conversation is happening nearby.']);
    } },
    { name: 'ann shows the announcement', messages: [{ t: 'ann', n: 'Ann', x: 'Lunch!' }], check: (t) => {
      expect(t.store.get().announcement).toEqual({ name: 'Ann', text: 'Lunch!' });
      expect(t.alerts.notices).toEqual(['Announcement from Ann']);
    } },
    { name: 'friend toasts and reloads the friends', messages: [{ t: 'friend', state: 'in', n: 'Bob' }], check: (t) => {
      expect(t.store.get().toast).toBe('Bob wants to be friends');
      expect(t.requests).toContain('/api/friends');
    } },
    { name: 'wb "state" opens the physical board, "closed" closes it', messages: [{ t: 'wb', op: 'state', bk: 'wall-1', w: 10, h: 10, s: [] }], check: (t) => {
      expect(t.store.get().boardKey).toBe('wall-1');
      t.receive({ t: 'wb', op: 'closed' });
      expect(t.store.get().boardKey).toBe('');
      expect(t.features.calls.filter((c) => c[0] === 'board')).toHaveLength(2);
    } },
    { name: 'tg reloads the room and fires music-library', messages: [{ t: 'tg', k: 'music-library' }, { t: 'tg', k: 'poll' }], check: (t, events) => {
      expect(t.features.calls.filter((c) => c[0] === 'reloadTogether').map((c) => c[1])).toEqual(['music-library', 'poll']);
      expect(events).toEqual(['zarn:music-library']);
    } },
    { name: 'gt, games, experience and chatPreferences reload their feature', messages: [{ t: 'gt', id: 40 }, { t: 'games' }, { t: 'experience' }, { t: 'chatPreferences' }], check: (t) => {
      expect(t.features.calls.slice(-4)).toEqual([['reloadGameTable', 40], ['reloadGames'], ['reloadExperience'], ['reloadChatPolicy']]);
    } },
    { name: 'recording, provider_changed and desk_check raise their page events', messages: [{ t: 'recording' }, { t: 'provider_changed' }, { t: 'desk_check', id: 4, at: true }], check: (_t, events) => {
      expect(events).toEqual(['zarn:recording-changed', 'zarn:provider-change', 'zarn:desktop-desk']);
    } },
  ];

  it.each(cases)('$name', async ({ messages, check }) => {
    const t = harness();
    await t.start();
    const events: string[] = [];
    const offs = watched.map((name) => onPageEvent(name, () => events.push(name)));
    for (const message of messages) t.receive(message);
    check(t, events);
    for (const off of offs) off();
  });

  it('evt: a reminder toast for 9 s, once across tabs, only with reminders on', async () => {
    const t = harness();
    await t.start();
    const at = Math.round(t.clock.now / 1000) + 5 * 60;
    t.receive({ t: 'evt', id: 3, at, title: 'Standup' });
    t.receive({ t: 'evt', id: 3, at, title: 'Standup' });
    await settle();
    expect(t.store.get().toast).toBe('“Standup” starts in 5 min');
    expect(t.alerts.cues).toEqual(['wave']);
    t.advance(9000);
    expect(t.store.get().toast).toBe('');
    t.store.patch({ settings: { ...t.store.get().settings, calendarReminders: false } });
    t.receive({ t: 'evt', id: 4, at, title: 'Review' });
    await settle();
    expect(t.store.get().toast).toBe('');
  });

  it('knock answers clear the pending knock', async () => {
    const t = harness();
    await t.start();
    t.receive({ t: 'knk', id: 7, n: 'Bob', a: 'Aurora room' });
    t.session.answerKnock(7, false);
    expect(t.store.get().knock).toBeNull();
    expect(t.sent().at(-1)).toEqual({ t: 'kans', id: 7, b: false });
  });
});
