// @vitest-environment happy-dom
// The office session's the visit: what it sends and what the messages it receives do.
import { describe, expect, it, vi } from 'vitest';
import { ANN, harness, hello, MAP, type Harness } from '../session/testing/harness';
import { itHandles, settle, setUpSessionTests } from '../session/testing/cases';

setUpSessionTests();

describe('OfficeSession handshake', () => {
  it('applies the greeting, sends nearby, and sends ready once the map is baked and the characters are prepared', async () => {
    const t = harness();
    await t.start();
    const state = t.store.get();
    expect(state).toMatchObject({
      meId: 5,
      role: 'member',
      status: 'available',
      office: 'Team office',
      phase: 'play',
      locked: [0],
      mediaAvailable: true,
      ready: false,
    });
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

  it('opens the link while the scene is made: what comes first is applied in order once the scene is there', async () => {
    const t = harness({ sceneLater: true });
    const started = t.session.start({} as HTMLElement);
    expect(t.script.sockets).toHaveLength(1);
    t.socket().open();
    const wide = { ...MAP, w: 12 };
    t.receive(hello());
    t.receive({ t: 'map', map: wide });
    await settle();
    expect(t.store.get().phase).not.toBe('play');
    expect(t.scene.maps).toEqual([]);
    t.sceneMade();
    await settle();
    await started;
    expect(t.store.get()).toMatchObject({ phase: 'play', meId: 5 });
    expect(t.scene.maps).toEqual([MAP, wide]);
    expect(t.tags()).toEqual(['nearby']);
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await settle();
    expect(t.tags()).toEqual(['nearby', 'ready']);
  });

  it('a greeting held for the scene is forgotten when its link drops: the next link greets afresh', async () => {
    const t = harness({ sceneLater: true });
    const started = t.session.start({} as HTMLElement);
    t.socket().open();
    t.receive(hello());
    t.socket().closed(1006);
    t.advance(400);
    t.socket().open();
    t.sceneMade();
    await started;
    expect(t.scene.maps).toEqual([]);
    expect(t.sent()).toEqual([]);
    t.receive(hello());
    expect(t.scene.maps).toEqual([MAP]);
    t.scene.baked(true);
    t.scene.charactersLoaded();
    await settle();
    expect(t.tags()).toEqual(['nearby', 'ready']);
  });

  it.each([
    {
      name: 'a visit stopped while its scene is made handles nothing the link said, and the late scene is destroyed',
      end: (t: Harness) => {
        t.session.stop();
      },
      failure: undefined,
      destroyed: true,
    },
    {
      name: 'a scene that cannot be made ends the visit and its link',
      end: (t: Harness) => {
        t.sceneFailed(new Error('no renderer'));
      },
      failure: 'no renderer',
      destroyed: false,
    },
  ])('$name', async ({ end, failure, destroyed }) => {
    const t = harness({ sceneLater: true });
    const started = t.session.start({} as HTMLElement).catch((error: unknown) => error);
    const socket = t.socket();
    socket.open();
    t.receive(hello());
    end(t);
    t.sceneMade();
    const outcome = await started;
    await settle();
    expect(outcome instanceof Error ? outcome.message : undefined).toBe(failure);
    expect(t.scene.destroyed).toBe(destroyed);
    expect(t.session.active).toBe(false);
    expect(socket.closedWith).toEqual({ code: 1000, reason: 'bye' });
    expect(t.scene.maps).toEqual([]);
    expect(t.store.get().phase).not.toBe('play');
    expect(socket.tags()).not.toContain('nearby');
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
    // The door dialog ("Enter Beta?") and an open profile card belong to this visit too.
    t.store.patch({ boardKey: 'wall-1', gate: { slug: 'beta', name: 'Beta', from: 'alpha', guest: false }, profile: 7 });
    const socket = t.socket();
    t.session.stop();
    expect(socket.tags().at(-1)).toBe('bye');
    expect(socket.closedWith).toEqual({ code: 1000, reason: 'bye' });
    expect(t.scene.destroyed).toBe(true);
    expect(t.store.get()).toMatchObject({
      ready: false,
      conv: null,
      chat: [],
      unread: 0,
      knock: null,
      locked: [],
      areaCounts: [],
      boardKey: '',
      conn: 'connecting',
      gate: null,
      profile: 0,
    });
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
        expect(t.store.get()).toMatchObject({
          phase: 'join',
          notice: 'You were removed from this office. Ask an administrator for a new invite.',
        });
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

describe('OfficeSession sending methods', () => {
  it('the page going away says bye without closing', async () => {
    const t = harness();
    await t.start();
    t.win.dispatchEvent(new Event('pagehide'));
    expect(t.tags().at(-1)).toBe('bye');
    expect(t.socket().closedWith).toBeNull();
  });
});

describe('OfficeSession handlers', () => {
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

  itHandles([
    {
      name: 'map installs the map, refreshes a room conversation and tells the builder',
      messages: [
        { t: 'conv', op: 'join', k: 'r', area: 'aurora', name: 'Old', m: [5, 7], room: 'room-aurora' },
        { t: 'map', map: { ...MAP, areas: [{ ...MAP.areas[0], name: 'Aurora' }] } },
      ],
      check: (t, events) => {
        expect(t.store.get().conv).toMatchObject({ name: 'Aurora', meeting: true });
        expect(t.scene.maps).toHaveLength(2);
        expect(events).toEqual(['zarn:map-updated']);
      },
    },
  ]);
});
