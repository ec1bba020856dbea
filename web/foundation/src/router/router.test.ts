// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent } from '../events/pageEvents';
import { withSpaceHeader } from './fetchWrapper';
import { isHubPath, slugFromPath } from './slug';
import { SpaceRouter, type RouterWindow } from './spaceRouter';
import { storeFromStorage } from '../store/initialState';

describe('space addresses', () => {
  it.each([
    ['/s/default', 'default'],
    ['/s/team-42', 'team-42'],
    ['/s/team/', 'team'],
    [`/s/${'a'.repeat(40)}`, 'a'.repeat(40)],
    [`/s/${'a'.repeat(41)}`, ''],
    ['/s/Team', ''],
    ['/s/', ''],
    ['/s/te_am', ''],
    ['/s/team/board', ''],
    ['/create', ''],
    ['/', ''],
  ])('%s has the slug %j', (path, slug) => {
    expect(slugFromPath(path)).toBe(slug);
  });

  it.each([
    ['/updates', true],
    ['/docs/getting-started', true],
    ['/team/7', true],
    ['/updatesx', false],
    ['/s/updates', false],
  ])('%s is a hub page: %s', (path, hub) => {
    expect(isHubPath(path)).toBe(hub);
  });
});

describe('X-Space header', () => {
  const ORIGIN = 'https://office.example';
  function wrapped(slug: string) {
    const calls: { url: string; headers: Headers }[] = [];
    const inner = vi.fn((input: RequestInfo | URL, init?: RequestInit) => {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
      calls.push({ url, headers: new Headers(init?.headers ?? (input instanceof Request ? input.headers : undefined)) });
      return Promise.resolve(new Response(null, { status: 204 }));
    });
    return {
      calls,
      fetch: withSpaceHeader(
        inner,
        () => slug,
        () => ORIGIN,
      ),
    };
  }

  it.each([
    ['a relative /api/ address', '/api/spaces', undefined, 'team'],
    ['an absolute address on the page origin', `${ORIGIN}/api/me`, undefined, 'team'],
    ['an address outside /api/', '/assets/index.js', undefined, null],
    ['another origin', 'https://elsewhere.example/api/me', undefined, null],
    ['an address that only starts like /api', '/apix/me', undefined, null],
    ['a request that names its own space', '/api/boards/3', { 'X-Space': 'other' }, 'other'],
    ['a request that names its own space in lower case', '/api/boards/3', { 'x-space': 'other' }, 'other'],
  ])('%s', async (_name, url, headers, expected) => {
    const { calls, fetch } = wrapped('team');
    await fetch(url, headers ? { headers } : undefined);
    expect(calls[0]?.headers.get('X-Space') ?? null).toBe(expected);
  });

  it('keeps the other headers of a Request object', async () => {
    const { calls, fetch } = wrapped('team');
    await fetch(new Request(`${ORIGIN}/api/me`, { headers: { Accept: 'application/json' } }));
    expect(calls[0]?.headers.get('Accept')).toBe('application/json');
    expect(calls[0]?.headers.get('X-Space')).toBe('team');
  });

  it('adds nothing while no slug is known (an address like /s/Team)', async () => {
    const { calls, fetch } = wrapped(slugFromPath('/s/Team'));
    await fetch('/api/me');
    expect(calls[0]?.headers.has('X-Space')).toBe(false);
  });
});

// A history of entries that behaves like the browser's: go() moves later
// and fires popstate, as it does asynchronously in a real page.
class FakeWindow implements RouterWindow {
  entries: { url: string; state: unknown }[];
  at = 0;
  private readonly target = new EventTarget();
  pendingPops: (() => void)[] = [];

  constructor(url: string) {
    this.entries = [{ url, state: null }];
  }

  get location() {
    const url = new URL(this.entries[this.at]?.url ?? '/', 'https://office.example');
    return { pathname: url.pathname, search: url.search, hash: url.hash, href: url.href, origin: url.origin };
  }

  readonly history = {
    owner: this,
    get state(): unknown {
      return this.owner.entries[this.owner.at]?.state ?? null;
    },
    pushState: (state: unknown, _unused: string, url?: string | URL | null) => {
      this.entries.splice(this.at + 1);
      this.entries.push({ url: String(url), state });
      this.at += 1;
    },
    replaceState: (state: unknown, _unused: string, url?: string | URL | null) => {
      this.entries[this.at] = { url: String(url ?? this.entries[this.at]?.url), state };
    },
    go: (delta?: number) => {
      this.pendingPops.push(() => {
        this.at += delta ?? 0;
        this.pop();
      });
    },
  };

  // The user presses Back or Forward.
  travel(delta: number): void {
    this.at += delta;
    this.pop();
  }

  // Lets the browser finish the go() calls the router made.
  settle(): void {
    while (this.pendingPops.length > 0) this.pendingPops.shift()?.();
  }

  private pop(): void {
    const event = new Event('popstate') as PopStateEvent;
    Object.defineProperty(event, 'state', { value: this.entries[this.at]?.state ?? null });
    this.target.dispatchEvent(event);
  }

  addEventListener(type: 'popstate', listener: (event: PopStateEvent) => void): void {
    this.target.addEventListener(type, listener as EventListener);
  }

  removeEventListener(type: 'popstate', listener: (event: PopStateEvent) => void): void {
    this.target.removeEventListener(type, listener as EventListener);
  }
}

describe('SpaceRouter', () => {
  let offs: (() => void)[] = [];
  beforeEach(() => {
    localStorage.clear();
  });
  afterEach(() => {
    for (const off of offs) off();
    offs = [];
  });

  function setup(url = '/s/alpha') {
    const win = new FakeWindow(url);
    const store = storeFromStorage();
    store.patch({
      spaces: [
        { slug: 'alpha', name: 'Alpha' },
        { slug: 'beta', name: 'Beta' },
      ],
    });
    const router = new SpaceRouter(win, store);
    router.installHistory();
    return { win, store, router };
  }

  // A listener that holds every switch until the test lets it go (the map
  // builder with unsaved edits).
  function holdSwitches() {
    const held: (() => void)[] = [];
    offs.push(
      onPageEvent('zarn:before-space-switch', (proceed, event) => {
        event.preventDefault();
        held.push(proceed);
      }),
    );
    return held;
  }

  it('reads the slug from the address and marks the first entry with a counter', () => {
    const { win, router } = setup('/s/alpha?lang=en');
    expect(router.currentSlug()).toBe('alpha');
    expect(win.entries[0]).toEqual({ url: 'https://office.example/s/alpha?lang=en', state: { zarnIndex: 0 } });
  });

  it('setSpace replaces the address, keeps the query and patches the space', () => {
    const { win, store, router } = setup('/?invite=abc');
    router.setSpace('beta', 'Beta');
    expect(win.entries.map((entry) => entry.url)).toEqual(['/s/beta?invite=abc']);
    expect(router.currentSlug()).toBe('beta');
    expect(store.get().space).toEqual({ slug: 'beta', name: 'Beta' });
  });

  it.each([
    ['without a name', undefined, 'Beta'],
    ['with an empty name', '', 'Beta'],
    ['with its own name', 'Beta room', 'Beta room'],
  ])('switchSpace %s pushes an entry with the next counter and enters the space', (_name, name, shown) => {
    const { win, store, router } = setup();
    router.switchSpace('beta', name);
    expect(win.entries[1]).toEqual({ url: '/s/beta', state: { zarnIndex: 1 } });
    expect(store.get()).toMatchObject({ space: { slug: 'beta', name: shown }, phase: 'play' });
  });

  it('switchSpace to the current space is ignored unless a door origin is given, which the socket gets once', () => {
    const { win, router } = setup();
    router.switchSpace('alpha');
    expect(win.entries).toHaveLength(1);
    router.switchSpace('alpha', 'Alpha', 'https://door.example');
    expect(win.entries).toHaveLength(2);
    expect(router.socketQuery().toString()).toBe('space=alpha&via=https%3A%2F%2Fdoor.example');
    expect(router.socketQuery().toString()).toBe('space=alpha');
  });

  it('a cancelled switch waits for its continuation, which runs once', () => {
    const { win, store, router } = setup();
    const held = holdSwitches();
    router.switchSpace('beta', 'B');
    expect(router.currentSlug()).toBe('alpha');
    expect(win.entries).toHaveLength(1);
    held[0]?.();
    held[0]?.();
    expect(router.currentSlug()).toBe('beta');
    expect(win.entries).toHaveLength(2);
    expect(store.get().space).toEqual({ slug: 'beta', name: 'B' });
  });

  it('going back to another space adopts it with the name from the space list', () => {
    const { win, store, router } = setup();
    router.switchSpace('beta');
    win.travel(-1);
    expect(router.currentSlug()).toBe('alpha');
    expect(store.get().space).toEqual({ slug: 'alpha', name: 'Alpha' });
  });

  it('going back while a listener cancels keeps the current address until the continuation replays it', () => {
    const { win, store, router } = setup();
    router.switchSpace('beta');
    const held = holdSwitches();
    win.travel(-1);
    win.settle();
    // Undone: the browser is back on the beta entry and the page stays there.
    expect(win.location.pathname).toBe('/s/beta');
    expect(router.currentSlug()).toBe('beta');
    expect(held).toHaveLength(1);

    held[0]?.();
    win.settle();
    expect(win.location.pathname).toBe('/s/alpha');
    expect(router.currentSlug()).toBe('alpha');
    expect(store.get().space.slug).toBe('alpha');
    expect(held).toHaveLength(1);
  });

  it('a continuation that runs before the undo has landed still replays after it', () => {
    const { win, router } = setup();
    router.switchSpace('beta');
    router.switchSpace('alpha');
    const held = holdSwitches();
    win.travel(-2);
    held[0]?.();
    win.settle();
    expect(win.location.pathname).toBe('/s/alpha');
    expect(win.at).toBe(0);
    expect(router.currentSlug()).toBe('alpha');
  });

  it('history moves within the same space do not ask', () => {
    const { win, router } = setup();
    router.pushPath('/updates');
    const held = holdSwitches();
    win.travel(-1);
    expect(held).toHaveLength(0);
    expect(router.currentSlug()).toBe('alpha');
  });

  it('loadSpaces puts the list and the creation right into the store; a failure leaves them', async () => {
    const { store } = setup();
    const answers = [
      Response.json({ spaces: [{ slug: 'gamma', name: 'Gamma', role: 'admin' }, { slug: 7 }], canCreate: true }),
      new Response('nope', { status: 500 }),
    ];
    const router = new SpaceRouter(new FakeWindow('/s/gamma'), store, () => () => Promise.resolve(answers.shift() ?? new Response()));
    expect(await router.loadSpaces()).toBe(true);
    expect(store.get().spaces).toEqual([{ slug: 'gamma', name: 'Gamma', role: 'admin' }]);
    expect(store.get().canCreateSpaces).toBe(true);
    expect(await router.loadSpaces()).toBe(false);
    expect(store.get().spaces).toHaveLength(1);
  });
});
