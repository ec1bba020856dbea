// One office visit: the realtime socket, the world and its renderer, and
// the handshake with the service. What the page sends and how it handles
// what it receives come from the feature list (featureAssembly.ts): the
// features' senders are this class's methods, their handlers get the
// context built here, and each reads its own part of the greeting. `start`
// and `stop` bracket the visit; every asynchronous step compares the
// generation that `stop` moves on, so a late result of an old visit is
// dropped.
import { DEFAULT_SPEED, OfficeWorld } from '@zarn/world';
import { bindKeys } from '@zarn/world/input/bindKeys';
import type { ClientMessage, HelloMessage } from '@zarn/contract';
import {
  freshSessionState,
  GREETING_PARTS,
  listenFeatures,
  officeReset,
  PAGE_HANDLERS,
  PAGE_SENDERS,
  stopFeatures,
  type PageSenders,
} from '../featureAssembly';
import type { MessageKey, MessageParams } from '../i18n/keys';
import type { RealtimeMessage, RealtimeSocket, SocketState } from '../realtime/RealtimeSocket';
import type { AppState, AppStore } from '../store/appStore';
import { LocalIds, SeenKeys } from '../chat/chatRecords';
import { evictionOutcome } from '../visit/eviction';
import { ReadyGate } from '../visit/handshake';
import type { SessionAlerts } from './alerts';
import type { Greeting, Received, SenderContext, SessionContext, SessionDiagnostics, SessionState } from './context';
import { dispatch } from './dispatch';
import type { SessionFeatures } from './features';
import type { SessionPage } from './page';
import { indices, int, mapOf, num, text } from './read';
import type { OfficeScene, SceneFactory } from './scene';
import { worldEnv, worldReports, worldSends } from './worldHooks';

export interface SessionDeps {
  readonly store: AppStore;
  readonly diagnostics: SessionDiagnostics & { recordError(event: 'js_error', error: unknown): void };
  readonly openSocket: (
    onMsg: (message: RealtimeMessage) => void,
    onState: (state: SocketState) => void,
    onEvicted: (guest: boolean) => void,
  ) => RealtimeSocket;
  readonly router: { currentSlug(): string; setSpace(slug: string, name: string): void; loadSpaces(): Promise<unknown> };
  // GET of a JSON resource under /api/; rejects on failure.
  readonly getJson: (path: string) => Promise<unknown>;
  readonly gate: (index: number) => Promise<void>;
  readonly scene: () => SceneFactory | undefined;
  readonly features: SessionFeatures;
  readonly alerts: SessionAlerts;
  readonly page: SessionPage;
  readonly now: () => number;
  readonly monotonic: () => number;
  readonly t: (key: MessageKey, params?: MessageParams) => string;
  readonly claimEventStart: (userId: number, eventId: number, now: number) => Promise<boolean>;
}

// The senders of every feature are the session's methods (see features.ts).
// eslint-disable-next-line @typescript-eslint/no-empty-object-type, @typescript-eslint/no-unsafe-declaration-merging
export interface OfficeSession extends PageSenders {}

// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export class OfficeSession {
  world: OfficeWorld | null = null;
  scene: OfficeScene | null = null;
  socket: RealtimeSocket | null = null;
  // The locked room the member could knock on now, -1 for none.
  knockable = -1;

  private generation = 0;
  private running = false;
  private state: SessionState = freshSessionState();
  private readonly readyGate = new ReadyGate();
  private chatSeen = new SeenKeys();
  private chatIds = new LocalIds();
  private cleanups: (() => void)[] = [];
  // Messages that came while the scene was being made; null once it is there.
  private held: RealtimeMessage[] | null = null;

  constructor(private readonly deps: SessionDeps) {
    for (const [name, sender] of Object.entries(PAGE_SENDERS)) {
      Object.defineProperty(this, name, {
        value: (...args: never) => sender(this.senderContext(), ...args),
        writable: true,
        configurable: true,
      });
    }
  }

  get active(): boolean {
    return this.running;
  }

  // Starts a visit on the stage element; resolves with the generation that
  // `stop` takes to end exactly this visit.
  async start(stage: HTMLElement): Promise<number> {
    if (this.running) this.stop();
    const generation = ++this.generation;
    this.running = true;
    this.state = freshSessionState();
    this.chatSeen = new SeenKeys();
    this.chatIds = new LocalIds();
    this.knockable = -1;
    this.state.lastInput = this.deps.now();
    const { store } = this.deps;
    store.patch({ conn: 'connecting', ready: false });
    const scene = () => this.scene;
    const world = new OfficeWorld(
      worldSends({ send: (message) => this.send(message), toggleHand: () => this.toggleHand() }),
      worldReports(
        store,
        this.deps.t,
        scene,
        (room) => {
          this.knockable = room;
          store.patch({ knockable: room });
        },
        this.deps.alerts,
      ),
      worldEnv(store, this.deps.page, scene),
      this.deps.monotonic,
    );
    this.world = world;
    // The socket opens while the scene is being made; what arrives before
    // the scene is there waits for it, in order.
    const make = this.deps.scene();
    this.held = make ? [] : null;
    this.socket = this.deps.openSocket(
      (message) => {
        this.onMessage(generation, message);
      },
      (state) => {
        this.onConn(generation, state);
      },
      (guest) => {
        void this.onEvicted(generation, guest);
      },
    );
    this.deps.diagnostics.record('session_start');
    this.socket.connect();
    if (make) {
      let made: OfficeScene;
      try {
        made = await make(stage, world, {
          onBaked: (ready) => {
            this.onBaked(generation, ready);
          },
        });
      } catch (error) {
        if (generation === this.generation) this.stop();
        throw error;
      }
      if (generation !== this.generation) {
        made.destroy();
        return generation;
      }
      this.scene = made;
    }
    this.listen();
    if (this.held?.length) {
      // In a task of their own: work that finished while the scene was being
      // made (a style pack's sheets) is in place before the greeting is drawn.
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (generation !== this.generation) return generation;
    }
    const held = this.held ?? [];
    this.held = null;
    for (const message of held) this.onMessage(generation, message);
    return generation;
  }

  // Ends the visit (only the one started as `generation`, when given).
  stop(generation?: number): void {
    if (!this.running || (generation !== undefined && generation !== this.generation)) return;
    this.generation += 1;
    this.running = false;
    this.readyGate.cancel();
    this.held = null;
    this.deps.diagnostics.record('session_stop');
    const socket = this.socket;
    this.socket = null;
    if (socket) {
      socket.send({ t: 'bye' });
      socket.close();
    }
    this.deps.features.leaveConversationMedia?.();
    this.deps.features.loudspeaker?.(null);
    this.deps.features.connectionLost?.();
    for (const cleanup of this.cleanups.splice(0)) cleanup();
    stopFeatures(this.state);
    try {
      this.scene?.destroy();
    } catch (error) {
      this.deps.diagnostics.recordError('js_error', error);
    }
    this.scene = null;
    this.world?.clear();
    this.world = null;
    this.deps.store.patch(officeReset());
  }

  // ---- sending ----

  private send(message: ClientMessage): boolean {
    return this.running && this.socket !== null && this.socket.send(message);
  }

  private senderContext(): SenderContext {
    return {
      store: this.deps.store,
      world: this.world,
      state: this.state,
      page: this.deps.page,
      diagnostics: this.deps.diagnostics,
      send: (message) => this.send(message),
      now: this.deps.now,
      background: () => this.background(),
      t: this.deps.t,
      stillCurrent: () => {
        const generation = this.generation;
        return () => this.current(generation);
      },
    };
  }

  // ---- receiving ----

  private onMessage(generation: number, message: RealtimeMessage): void {
    if (generation !== this.generation || !this.world) return;
    if (this.held) {
      this.held.push(message);
      return;
    }
    try {
      dispatch(this.context(), message, PAGE_HANDLERS);
    } catch (error) {
      // One malformed message must not end the visit.
      this.deps.diagnostics.recordError('js_error', error);
    }
  }

  private onConn(generation: number, state: SocketState): void {
    if (generation !== this.generation) return;
    if (state !== 'open') {
      // A wait armed by the greeting of the lost link must not report on
      // the next one, where the service has not said "hello" yet.
      this.readyGate.cancel();
      // What the lost link said is stale: the next greeting tells it afresh.
      if (this.held) this.held.length = 0;
      this.deps.features.connectionLost?.();
    }
    this.deps.store.patch({ conn: state });
  }

  private current(generation: number): boolean {
    return generation === this.generation && this.running;
  }

  private async onEvicted(generation: number, guest: boolean): Promise<void> {
    if (!this.current(generation)) return;
    const { store, router, t } = this.deps;
    store.patch({ conn: 'reconnecting' });
    let body: unknown;
    try {
      body = await this.deps.getJson('/api/me');
    } catch {
      body = undefined;
    }
    if (!this.current(generation)) return;
    const outcome = evictionOutcome(body);
    if (outcome.kind === 'switch') {
      store.toast(t(guest ? 'evict.guestExpired' : 'evict.noAccess'));
      void router.loadSpaces();
      // The office view is keyed by the space: a new slug remounts it and
      // the session starts again there. The same slug would not remount.
      if (outcome.space.slug === router.currentSlug()) this.socket?.connect();
      router.setSpace(outcome.space.slug, outcome.space.name);
    } else if (outcome.kind === 'reconnect') {
      this.socket?.connect();
    } else {
      store.patch({ phase: 'join', notice: t(guest ? 'evict.guestExpired' : 'evict.removed') });
    }
  }

  // The greeting: a fresh view of the office after every (re)connect. Each
  // feature reads its own part of it into one store patch.
  private hello(message: Received<HelloMessage>): void {
    const world = this.world;
    const map = mapOf(message.map);
    if (!world || !map) return;
    const { store } = this.deps;
    const first = this.state.hellos === 0;
    this.state.hellos += 1;
    const cfg: Readonly<Record<string, unknown>> =
      typeof message.cfg === 'object' && message.cfg !== null ? (message.cfg as Record<string, unknown>) : {};
    const greeting: Greeting = { message, cfg, first, before: store.get(), meId: int(message.you), slug: this.deps.router.currentSlug() };
    const ctx = this.context();
    store.patch(Object.assign({}, ...GREETING_PARTS.map((part) => part.read?.(ctx, greeting) ?? {})) as Partial<AppState>);
    for (const part of GREETING_PARTS) part.greeted?.(ctx, greeting);

    const state = store.get();
    const deny = indices(cfg['deny']);
    const run = num(cfg['run']);
    world.hello({
      t: 'hello',
      you: state.meId,
      role: state.role,
      status: state.status,
      office: text(message.office),
      map,
      roster: [...state.roster.values()],
      chat: [],
      cfg: {
        x: num(cfg['x']),
        y: num(cfg['y']),
        speed: num(cfg['speed'], DEFAULT_SPEED),
        deny,
        lk: indices(cfg['lk']),
        ...(run > 0 ? { run } : {}),
      },
    });
    this.readyGate.arm();
    if (this.scene) this.scene.setMap(map, deny);

    for (const part of GREETING_PARTS) part.resend?.(ctx, greeting);

    // Without a renderer there is no map to bake and no character to compose.
    if (!this.scene) this.onBaked(this.generation, true);
  }

  private onBaked(generation: number, ready: boolean): void {
    if (generation !== this.generation) return;
    this.readyGate.baked(
      ready,
      () => {
        const state = this.deps.store.get();
        return this.scene ? this.scene.prepareCharacters([...state.roster.values()], state.myAvatar.co) : Promise.resolve();
      },
      () => {
        if (generation !== this.generation) return;
        this.deps.store.patch({ ready: true });
        this.send({ t: 'ready' });
      },
    );
  }

  // ---- what the handlers work with ----

  private context(): SessionContext {
    const world = this.world;
    if (!world) throw new Error('no office world');
    const generation = this.generation;
    return {
      store: this.deps.store,
      world,
      scene: this.scene,
      features: this.deps.features,
      alerts: this.deps.alerts,
      diagnostics: this.deps.diagnostics,
      state: this.state,
      chatSeen: this.chatSeen,
      chatIds: this.chatIds,
      page: this.deps.page,
      send: (message) => this.send(message),
      slug: () => this.deps.router.currentSlug(),
      now: this.deps.now,
      background: () => this.background(),
      t: this.deps.t,
      later: (ms, run) => {
        const timer = setTimeout(() => {
          if (generation === this.generation) run();
        }, ms);
        this.cleanups.push(() => {
          clearTimeout(timer);
        });
      },
      hello: (message) => {
        this.hello(message);
      },
      loadSpaces: () => {
        void this.deps.router.loadSpaces();
      },
      load: (path, apply) => {
        void this.load(path, apply);
      },
      gate: (index) => {
        void this.deps.gate(index);
      },
      claimEventStart: async (eventId) => {
        const mine = await this.deps.claimEventStart(this.deps.store.get().meId, eventId, this.deps.now());
        // An answer that comes after the visit ended announces nothing.
        return mine && generation === this.generation;
      },
    };
  }

  // A GET whose answer applies only to the visit that asked; failures keep
  // the previous data.
  private async load(path: string, apply: (body: Readonly<Record<string, unknown>>) => void): Promise<void> {
    const generation = this.generation;
    let body: unknown;
    try {
      body = await this.deps.getJson(path);
    } catch {
      return;
    }
    if (generation !== this.generation || typeof body !== 'object' || body === null) return;
    apply(body as Record<string, unknown>);
  }

  private background(): boolean {
    return this.deps.page.doc.visibilityState !== 'visible' || this.deps.page.desktopBackground();
  }

  // ---- page listeners and timers ----

  // The page listeners of the visit: the goodbye when the page goes away,
  // those of the features, then the movement keys.
  private listen(): void {
    const { page } = this.deps;
    const world = this.world;
    const on = (target: SessionPage['win'], type: string, listener: () => void) => {
      target.addEventListener(type, listener);
      this.cleanups.push(() => {
        target.removeEventListener(type, listener);
      });
    };
    on(page.win, 'pagehide', () => {
      // The page is going away: say goodbye, the socket goes with the page.
      this.send({ t: 'bye' });
    });
    listenFeatures({
      ...this.senderContext(),
      on,
      cleanup: (stop) => {
        this.cleanups.push(stop);
      },
    });
    if (world)
      this.cleanups.push(
        bindKeys(page.win, world, {
          blocked: () => page.inputBlocked(),
          releaseAll: () => {
            world.releaseKeys();
          },
        }),
      );
  }
}
