// An office session wired to test doubles: a scripted socket playing the
// service, a store of its own, page targets the test can fire events on, a
// recording renderer seam and recorded page effects.
import type { MapRecord } from '@zarn/world';
import { vi } from 'vitest';
import type { PersonRecord } from '@zarn/contract';
import { translate } from '../../i18n/locale';
import { RealtimeSocket } from '../../realtime/RealtimeSocket';
import { SocketScript } from '../../realtime/testing/scriptedSocket';
import { DEFAULT_AVATAR, DEFAULT_PREFS, DEFAULT_SETTINGS } from '../../store/records';
import { AppStore } from '../../store/appStore';
import { initialState } from '../../store/initialState';
import type { SessionAlerts } from '../alerts';
import type { SessionFeatures } from '../features';
import { OfficeSession } from '../OfficeSession';
import type { SessionPage } from '../page';
import type { OfficeScene, SceneFactory, SceneHooks } from '../scene';

export const MAP: MapRecord = {
  w: 10,
  h: 8,
  walls: Array.from({ length: 8 }, () => '.'.repeat(10)),
  props: [],
  areas: [
    { id: 'aurora', name: 'Aurora room', kind: 'room', x: 0, y: 0, w: 4, h: 4, purpose: 'meeting' },
    { id: 'hall', name: 'Hall', kind: 'hall' as never, x: 4, y: 0, w: 6, h: 8 },
  ],
  spawn: { x: 5, y: 5 },
};

export const ANN: PersonRecord = { id: 5, n: 'Ann', s: 'available', r: 'member' };
export const BOB: PersonRecord = { id: 7, n: 'Bob', s: 'busy', r: 'member' };

export function hello(extra: Record<string, unknown> = {}, cfg: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    t: 'hello',
    you: 5,
    role: 'member',
    status: 'available',
    office: 'Team office',
    map: MAP,
    roster: [ANN, BOB],
    chat: [],
    cfg: { x: 88, y: 88, speed: 72, media: true, lk: [0], deny: [], ...cfg },
    ...extra,
  };
}

// A renderer stand-in: records what the session asks and lets the test
// report bakes and finish character loading.
export class SceneDouble implements OfficeScene {
  readonly maps: MapRecord[] = [];
  readonly locations: [number, number][] = [];
  readonly inConversation: (readonly number[])[] = [];
  readonly prepared: { people: readonly PersonRecord[]; outfit: string }[] = [];
  destroyed = false;
  hooks: SceneHooks | null = null;
  private finish: (() => void) | null = null;
  readonly stats = { frames: () => 0, fps: () => 60, frameMs: () => 2 };

  setMap(map: MapRecord): void {
    this.maps.push(map);
  }

  prepareCharacters(people: readonly PersonRecord[], outfit: string): Promise<void> {
    this.prepared.push({ people, outfit });
    return new Promise((resolve) => {
      this.finish = resolve;
    });
  }

  charactersLoaded(): void {
    this.finish?.();
  }

  baked(ready = true): void {
    this.hooks?.onBaked(ready);
  }

  look() {
    return { has: () => false, duration: () => 0 };
  }

  hasSpecial(): boolean {
    return false;
  }

  seats() {
    return undefined;
  }

  showLocation(x: number, y: number): void {
    this.locations.push([x, y]);
  }

  bubble(): void {
    // Emote bubbles are not looked at here.
  }

  setInConversation(ids: readonly number[]): void {
    this.inConversation.push(ids);
  }

  destroy(): void {
    this.destroyed = true;
  }
}

export interface HarnessOptions {
  readonly scene?: boolean;
  // The scene is made only when the test says (`sceneMade`, `sceneFailed`).
  readonly sceneLater?: boolean;
  readonly me?: unknown;
  readonly slug?: string;
  readonly note?: string | null;
}

export function harness(options: HarnessOptions = {}) {
  const store = new AppStore(initialState({ settings: DEFAULT_SETTINGS, prefs: DEFAULT_PREFS, avatar: DEFAULT_AVATAR }));
  const script = new SocketScript(true);
  const clock = { now: 1_700_000_000_000, monotonic: 0 };
  const records: { event: string; data?: Readonly<Record<string, number>> }[] = [];
  const errors: unknown[] = [];
  const win = new EventTarget();
  const doc: EventTarget & { visibilityState: DocumentVisibilityState } = Object.assign(new EventTarget(), {
    visibilityState: 'visible' as const,
  });
  let note = options.note ?? null;
  const page: SessionPage = {
    win,
    doc,
    inputBlocked: () => false,
    desktopBackground: () => false,
    reducedMotion: () => true,
    readNote: () => note,
    writeNote: (value) => {
      note = value === '' ? null : value;
    },
  };
  const requests: string[] = [];
  const answers = new Map<string, () => Promise<unknown>>([
    ['/api/members', () => Promise.resolve({ members: [{ id: 7, n: 'Bob' }] })],
    ['/api/friends', () => Promise.resolve({ friends: [{ id: 7, n: 'Bob', state: 'yes' }] })],
    [
      '/api/dm',
      () =>
        Promise.resolve({
          conversations: [
            { id: 7, unread: 2 },
            { id: 9, unread: 1 },
          ],
        }),
    ],
  ]);
  if (options.me !== undefined) answers.set('/api/me', () => Promise.resolve(options.me));
  const router = {
    slug: options.slug ?? 'team',
    spaces: 0,
    setSpace: vi.fn((slug: string) => {
      router.slug = slug;
    }),
  };
  const alerts = { cues: [] as string[], notices: [] as string[], applause: 0 };
  const sessionAlerts: SessionAlerts = {
    cue: (_state, cue) => alerts.cues.push(cue),
    applause: () => {
      alerts.applause += 1;
    },
    notify: (_state, title) => {
      alerts.notices.push(title);
      return true;
    },
  };
  const features = {
    calls: [] as unknown[][],
  };
  const record =
    (name: string) =>
    (...args: unknown[]) =>
      features.calls.push([name, ...args]);
  const sessionFeatures: SessionFeatures = {
    reloadChatPolicy: record('reloadChatPolicy'),
    reloadGames: record('reloadGames'),
    reloadGameTable: record('reloadGameTable'),
    reloadTogether: record('reloadTogether'),
    reloadExperience: record('reloadExperience'),
    chatNotice: record('chatNotice'),
    board: record('board'),
    joinConversationMedia: record('joinConversationMedia'),
    leaveConversationMedia: record('leaveConversationMedia'),
    loudspeaker: record('loudspeaker'),
    nearbyRoom: record('nearbyRoom'),
  };
  const scene = new SceneDouble();
  const making: { done: () => void; fail: (error: Error) => void } = { done: () => undefined, fail: () => undefined };
  const makeScene: SceneFactory = (_stage, _world, hooks) => {
    scene.hooks = hooks;
    if (!options.sceneLater) return Promise.resolve(scene);
    return new Promise((resolve, reject) => {
      making.done = () => {
        resolve(scene);
      };
      making.fail = reject;
    });
  };
  const claims = new Set<string>();
  const session = new OfficeSession({
    store,
    diagnostics: {
      record: (event, data) => records.push(data ? { event, data } : { event }),
      recordError: (_event, error) => errors.push(error),
    },
    openSocket: (onMsg, onState, onEvicted) =>
      new RealtimeSocket(onMsg, onState, onEvicted, {
        url: () => `ws://office.test/ws?space=${router.slug}`,
        open: script.open,
        now: () => clock.now,
        monotonic: () => clock.monotonic,
        random: () => 0.5,
        diagnostics: { record: () => undefined, recordError: () => undefined },
      }),
    router: {
      currentSlug: () => router.slug,
      setSpace: router.setSpace,
      loadSpaces: () => {
        router.spaces += 1;
        return Promise.resolve(true);
      },
    },
    getJson: (path) => {
      requests.push(path);
      const answer = answers.get(path);
      return answer ? answer() : Promise.reject(new Error(`no answer for ${path}`));
    },
    gate: (index) => {
      requests.push(`gate ${index}`);
      return Promise.resolve();
    },
    scene: () => (options.scene === false ? undefined : makeScene),
    features: sessionFeatures,
    alerts: sessionAlerts,
    page,
    now: () => clock.now,
    monotonic: () => clock.monotonic,
    t: translate,
    claimEventStart: (userId, key) => {
      const fresh = !claims.has(`${userId}:${key}`);
      claims.add(`${userId}:${key}`);
      return Promise.resolve(fresh);
    },
  });

  const advance = (ms: number) => {
    clock.now += ms;
    clock.monotonic += ms;
    vi.advanceTimersByTime(ms);
  };
  const socket = () => script.last;
  // Everything the page sent on the current socket, without heartbeats.
  const sent = () =>
    socket()
      .messages()
      .filter((message) => message['t'] !== 'ping');
  const tags = () => sent().map((message) => message['t']);
  const receive = (message: Record<string, unknown>) => {
    socket().message(message);
  };
  // Starts and opens the link; with `greet` the service says hello.
  const start = async (greet = true) => {
    const generation = await session.start({} as HTMLElement);
    socket().open();
    if (greet) receive(hello());
    return generation;
  };
  return {
    store,
    script,
    clock,
    records,
    errors,
    win,
    doc,
    page,
    requests,
    answers,
    router,
    alerts,
    features,
    scene,
    session,
    advance,
    socket,
    sent,
    tags,
    receive,
    start,
    sceneMade: () => {
      making.done();
    },
    sceneFailed: (error: Error) => {
      making.fail(error);
    },
    note: () => note,
  };
}

export type Harness = ReturnType<typeof harness>;
