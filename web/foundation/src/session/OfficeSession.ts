// One office visit: the realtime socket, the world and its renderer, the
// handshake with the service, everything the page sends, and the handlers
// of everything it receives. `start` and `stop` bracket the visit; every
// asynchronous step compares the generation that `stop` moves on, so a late
// result of an old visit is dropped.
import { DEFAULT_SPEED, OfficeWorld } from '@zarn/world';
import { bindKeys } from '@zarn/world/input/bindKeys';
import type { ChatScope, ClientMessage, HelloMessage, Status } from '../contract/protocol';
import { onPageEvent } from '../events/pageEvents';
import type { MessageParams } from '../i18n/locale';
import type { MessageKey } from '../i18n/messages/en';
import type { RealtimeMessage, RealtimeSocket, SocketState } from '../realtime/RealtimeSocket';
import type { AppState, AppStore } from '../store/appStore';
import type { Role } from '../store/types';
import type { SessionAlerts } from './alerts';
import { AWAY_CHECK_MS, shouldGoAway } from './autoAway';
import { chatItemOf, chatKey, CHAT_LIMIT, LocalIds, SeenKeys } from './chatRecords';
import type { Received, SessionContext, SessionDiagnostics, SessionState } from './context';
import { evictionOutcome } from './eviction';
import type { SessionFeatures } from './features';
import { dispatch } from './handlers';
import { cancelMediaRetry } from './mediaRetry';
import { peopleOf } from './handlers/people';
import { ReadyGate } from './handshake';
import { loadNearbyPrefs, nearbyMessage } from './nearby';
import { flag, indices, int, mapOf, num, records, text } from './read';
import type { OfficeScene, SceneFactory } from './scene';
import { worldEnv, worldReports, worldSends } from './worldHooks';

export const HAND_TOGGLE_MS = 1000;
export const ACTIVITY_REPEAT_MS = 20_000;
export const DIRECTORY_EVERY_MS = 30_000;
export const MEDIA_RETRY_GUARD_MS = 1000;
export const MEDIA_RETRY_BASE_MS = 1000;
export const MEDIA_RETRY_MAX_MS = 5000;
export const NOTE_LIMIT = 60;

const STATUSES: readonly Status[] = ['available', 'busy', 'away', 'invisible'];
const ROLES: ReadonlySet<string> = new Set(['member', 'admin', 'guest']);

export interface SessionPage {
  // window: page hide, input activity, keys, page events.
  readonly win: Pick<EventTarget, 'addEventListener' | 'removeEventListener'>;
  readonly doc: Pick<EventTarget, 'addEventListener' | 'removeEventListener'> & { readonly visibilityState: DocumentVisibilityState };
  // A board, a conversation workspace, an experience dialog, a modal scrim
  // or the editor takes the keys.
  inputBlocked(): boolean;
  // The desktop window is behind other windows (desktop host only).
  desktopBackground(): boolean;
  reducedMotion(): boolean;
  // The stored status note ("slatebay.note"), and storing a new one.
  readNote(): string | null;
  writeNote(note: string): void;
}

export interface SessionDeps {
  readonly store: AppStore;
  readonly diagnostics: SessionDiagnostics & { recordError(event: 'js_error', error: unknown): void };
  readonly openSocket: (onMsg: (message: RealtimeMessage) => void, onState: (state: SocketState) => void, onEvicted: (guest: boolean) => void) => RealtimeSocket;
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
  readonly claimEventDelivery: (userId: number, key: string, now: number) => Promise<boolean>;
}

function freshState(): SessionState {
  return {
    hellos: 0,
    cowork: false,
    spatial: false,
    handWanted: null,
    dmHidden: new Map(),
    chatRoom: '',
    chatKeys: 0,
    mediaRecoveryPending: false,
    lastMediaRetry: 0,
    mediaRetryAttempt: 0,
    mediaRetryTimer: undefined,
    autoAway: false,
  };
}

// Office state that ends with the visit.
export function officeReset(): Partial<AppState> {
  return {
    conn: 'connecting',
    ready: false,
    roster: new Map(),
    conv: null,
    chat: [],
    unread: 0,
    knock: null,
    locked: [],
    areaCounts: [],
    spotlight: null,
    wave: null,
    leadRequest: null,
    following: null,
    announcement: null,
    nearby: null,
    object: null,
    boardKey: '',
    currentArea: '',
    currentAreaIndex: -1,
    nearbyAudience: { listening: [], listeners: [] },
    running: false,
  };
}

export class OfficeSession {
  world: OfficeWorld | null = null;
  scene: OfficeScene | null = null;
  socket: RealtimeSocket | null = null;
  // The locked room the member could knock on now, -1 for none.
  knockable = -1;

  private generation = 0;
  private running = false;
  private state: SessionState = freshState();
  private readonly readyGate = new ReadyGate();
  private chatSeen = new SeenKeys();
  private chatIds = new LocalIds();
  private cleanups: (() => void)[] = [];
  private lastInput = 0;
  private directoryAt = -Infinity;
  private activity = '';
  private activityTimer: ReturnType<typeof setInterval> | undefined;

  constructor(private readonly deps: SessionDeps) {}

  get active(): boolean {
    return this.running;
  }

  // Starts a visit on the stage element; resolves with the generation that
  // `stop` takes to end exactly this visit.
  async start(stage: HTMLElement): Promise<number> {
    if (this.running) this.stop();
    const generation = ++this.generation;
    this.running = true;
    this.state = freshState();
    this.chatSeen = new SeenKeys();
    this.chatIds = new LocalIds();
    this.knockable = -1;
    this.directoryAt = -Infinity;
    this.lastInput = this.deps.now();
    const { store } = this.deps;
    store.patch({ conn: 'connecting', ready: false });
    const scene = () => this.scene;
    const world = new OfficeWorld(
      worldSends({ send: (message) => this.send(message), toggleHand: () => this.toggleHand() }),
      worldReports(store, this.deps.t, scene, (room) => {
        this.knockable = room;
      }),
      worldEnv(store, this.deps.page, scene),
      this.deps.monotonic,
    );
    this.world = world;
    try {
      const make = this.deps.scene();
      if (make) {
        const made = await make(stage, world, {
          onBaked: (ready) => {
            this.onBaked(generation, ready);
          },
        });
        if (generation !== this.generation) {
          made.destroy();
          return generation;
        }
        this.scene = made;
      }
    } catch (error) {
      if (generation === this.generation) this.stop();
      throw error;
    }
    this.listen();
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
    return generation;
  }

  // Ends the visit (only the one started as `generation`, when given).
  stop(generation?: number): void {
    if (!this.running || (generation !== undefined && generation !== this.generation)) return;
    this.generation += 1;
    this.running = false;
    this.readyGate.cancel();
    cancelMediaRetry(this.state);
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
    if (this.activityTimer !== undefined) clearInterval(this.activityTimer);
    this.activityTimer = undefined;
    this.activity = '';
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

  goToTile(x: number, y: number): void {
    this.world?.goToCell(Math.floor(x), Math.floor(y));
  }

  goToPerson(id: number): boolean {
    return this.send({ t: 'go', id });
  }

  emote(n: number): void {
    this.world?.emote(n);
  }

  // Within a second of the last request the wanted value is inverted; later
  // the roster's flag is.
  toggleHand(): boolean {
    const wanted = this.state.handWanted;
    const raised = wanted && this.deps.now() - wanted.at < HAND_TOGGLE_MS ? wanted.value : this.ownPerson()?.h === 1;
    return this.hand(!raised);
  }

  hand(raise: boolean): boolean {
    this.state.handWanted = { value: raise, at: this.deps.now() };
    return this.send({ t: 'hand', b: raise });
  }

  follow(id: number): boolean {
    return this.send({ t: 'fol', id });
  }

  lead(id: number): boolean {
    return this.send({ t: 'lead', id });
  }

  wave(id: number): boolean {
    return this.send({ t: 'wave', id });
  }

  locate(id: number): boolean {
    return this.send({ t: 'loc', id });
  }

  lock(locked: boolean): boolean {
    return this.send({ t: 'lock', b: locked });
  }

  knock(areaIndex: number): boolean {
    return this.send({ t: 'knock', n: areaIndex });
  }

  answerKnock(id: number, letIn: boolean): boolean {
    const sent = this.send({ t: 'kans', id, b: letIn });
    if (this.deps.store.get().knock?.['id'] === id) this.deps.store.patch({ knock: null });
    return sent;
  }

  // Conversation chat ("g") goes only into the conversation whose chat key
  // the draft was written for.
  chat(scope: Exclude<ChatScope, 'd'>, message: string, conversationKey: number, mentions: readonly number[] = [], reply = 0): boolean {
    if (message === '') return false;
    if (scope === 'g' && this.deps.store.get().conv?.['chatKey'] !== conversationKey) return false;
    return this.send({ t: 'chat', sc: scope, text: message, ...(mentions.length > 0 ? { mentions: [...mentions] } : {}), ...(reply > 0 ? { reply } : {}) });
  }

  setStatus(status: Status): boolean {
    this.deps.diagnostics.record('status', { status: STATUSES.indexOf(status) });
    this.state.autoAway = false;
    this.deps.store.patch({ status });
    return this.send({ t: 'st', v: status });
  }

  setConsent(consent: boolean): boolean {
    this.deps.diagnostics.record('consent', { code: consent ? 1 : 0 });
    this.deps.store.patch({ consent });
    return this.send({ t: 'consent', b: consent });
  }

  // Kept for the next greetings too; an empty note clears it.
  note(value: string): boolean {
    const graphemes = Array.from(new Intl.Segmenter().segment(value.trim()), (part) => part.segment);
    const note = graphemes.slice(0, NOTE_LIMIT).join('');
    this.deps.page.writeNote(note);
    return this.send({ t: 'note', text: note });
  }

  home(): boolean {
    return this.send({ t: 'home' });
  }

  // Closing the dialog of a physical whiteboard.
  board(boardKey: string): boolean {
    return this.send({ t: 'wb', bk: boardKey, op: 'close' });
  }

  // A fresh media token. A manual retry within a second of the previous one
  // counts only when the call had failed and no recovery is on its way; an
  // automatic one not while a recovery is pending.
  retryMedia(manual = true): boolean {
    const state = this.state;
    const now = this.deps.now();
    if (now - state.lastMediaRetry < MEDIA_RETRY_GUARD_MS) {
      const failed = this.deps.store.get().conv?.['state'] === 'failed';
      if (manual ? !failed || state.mediaRecoveryPending : state.mediaRecoveryPending) return false;
    }
    if (manual) {
      cancelMediaRetry(state);
      state.mediaRetryAttempt = 0;
    }
    state.lastMediaRetry = now;
    state.mediaRecoveryPending = true;
    this.deps.diagnostics.record('media_retry', { attempt: state.mediaRetryAttempt });
    return this.send({ t: 'tok' });
  }

  // The media room of the conversation failed or lost its connection for
  // good: retry after min(5000, 1000 × 2^n) ms while the conversation lasts.
  scheduleMediaRetry(): void {
    const state = this.state;
    if (state.mediaRetryTimer !== undefined) return;
    const generation = this.generation;
    const delay = Math.min(MEDIA_RETRY_MAX_MS, MEDIA_RETRY_BASE_MS * 2 ** state.mediaRetryAttempt);
    state.mediaRetryAttempt += 1;
    state.mediaRetryTimer = setTimeout(() => {
      state.mediaRetryTimer = undefined;
      if (this.current(generation) && this.deps.store.get().conv !== null) this.retryMedia(false);
    }, delay);
  }

  // The nearby preferences and whether the page is in the background.
  syncNearby(): boolean {
    return this.send(nearbyMessage(this.deps.store.get().nearbyPrefs, this.background()));
  }

  // The desktop foreground application; repeated while one is reported.
  reportActivity(activity: string): boolean {
    if (this.activityTimer !== undefined) clearInterval(this.activityTimer);
    this.activityTimer = undefined;
    this.activity = activity;
    if (activity !== '') {
      this.activityTimer = setInterval(() => {
        this.send({ t: 'activity', v: this.activity });
      }, ACTIVITY_REPEAT_MS);
    }
    return this.send({ t: 'activity', v: activity });
  }

  deskCheck(id: number): boolean {
    return this.send({ t: 'desk_check', id });
  }

  // ---- receiving ----

  private onMessage(generation: number, message: RealtimeMessage): void {
    if (generation !== this.generation || !this.world) return;
    try {
      dispatch(this.context(), message);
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

  // The greeting: a fresh view of the office after every (re)connect.
  private hello(message: Received<HelloMessage>): void {
    const world = this.world;
    const map = mapOf(message.map);
    if (!world || !map) return;
    const { store } = this.deps;
    const before = store.get();
    const first = this.state.hellos === 0;
    this.state.hellos += 1;
    const cfg: Readonly<Record<string, unknown>> = typeof message.cfg === 'object' && message.cfg !== null ? (message.cfg as Record<string, unknown>) : {};
    this.state.cowork = flag(cfg['cowork']);
    this.state.spatial = flag(cfg['spatial']);
    const meId = int(message.you);
    const role: Role = typeof message.role === 'string' && ROLES.has(message.role) ? (message.role as Role) : 'member';
    const people = peopleOf(message.roster);
    // The status of a reconnect is the page's own (re-sent below); the first
    // greeting tells what the service knows.
    const status: Status = first && typeof message.status === 'string' && (STATUSES as readonly string[]).includes(message.status) ? (message.status as Status) : before.status;
    const slug = this.deps.router.currentSlug();
    const history = [];
    for (const raw of records(message.chat)) {
      const item = chatItemOf(raw, this.chatIds);
      if (item?.sc !== 'o') continue;
      if (item.canonical) this.chatSeen.admit(chatKey(meId, slug, 'o', item.id));
      history.push(item);
    }
    const chat = [...history, ...before.chat.filter((item) => item['sc'] === 'g')].slice(-CHAT_LIMIT);
    const nearbyPrefs = loadNearbyPrefs(meId, slug);
    const deny = indices(cfg['deny']);
    const locked = indices(cfg['lk']);
    store.patch({
      meId,
      role,
      status,
      office: text(message.office),
      mediaAvailable: flag(cfg['media']),
      collectionsPreview: flag(cfg['collections']),
      collectionsSandbox: flag(cfg['collectionsSandbox']),
      locked,
      roster: new Map(people.map((person) => [person.id, person])),
      chat,
      phase: 'play',
      nearbyPrefs,
      ...(before.conv ? { conv: { ...before.conv, meeting: flag(cfg['meeting']) } } : {}),
    });
    this.send(nearbyMessage(nearbyPrefs, this.background()));
    this.deps.features.reloadChatPolicy?.();
    this.loadDirectory(false);

    const run = num(cfg['run']);
    world.hello({
      t: 'hello',
      you: meId,
      role,
      status,
      office: text(message.office),
      map,
      roster: people,
      chat: [],
      cfg: { x: num(cfg['x']), y: num(cfg['y']), speed: num(cfg['speed'], DEFAULT_SPEED), deny, lk: locked, ...(run > 0 ? { run } : {}) },
    });
    this.readyGate.arm();
    if (this.scene) this.scene.setMap(map, deny);

    // What the service may have forgotten across a reconnect.
    if (before.consent) this.send({ t: 'consent', b: true });
    if (status !== 'available') this.send({ t: 'st', v: status });
    const note = this.deps.page.readNote();
    if (note !== null && note !== '') this.send({ t: 'note', text: note });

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
      loadDirectory: (force) => {
        this.loadDirectory(force);
      },
      loadFriends: () => {
        void this.load('/api/friends', (body) => {
          const friends = body['friends'];
          if (Array.isArray(friends)) this.deps.store.patch({ friends: records(friends) });
        });
      },
      loadDirectList: () => {
        void this.load('/api/dm', (body) => {
          const conversations = records(body['conversations']);
          const dmUnread = conversations.reduce((sum, entry) => sum + Math.max(0, int(entry['unread'])), 0);
          this.deps.store.patch({ dms: conversations, dmUnread });
        });
      },
      gate: (index) => {
        void this.deps.gate(index);
      },
      claimEventDelivery: (key) => this.deps.claimEventDelivery(this.deps.store.get().meId, key, this.deps.now()),
    };
  }

  // The member directory: not for guests, at most every 30 s unless forced.
  private loadDirectory(force: boolean): void {
    const state = this.deps.store.get();
    if (state.role === 'guest' || state.kind === 'guest') return;
    const now = this.deps.now();
    if (!force && now - this.directoryAt < DIRECTORY_EVERY_MS) return;
    this.directoryAt = now;
    void this.load('/api/members', (body) => {
      const members = body['members'];
      if (Array.isArray(members)) this.deps.store.patch({ directory: records(members) });
    });
  }

  // A GET whose answer applies only to the visit that asked; failures keep
  // the previous data.
  private async load(path: string, apply: (body: Record<string, unknown>) => void): Promise<void> {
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

  private ownPerson() {
    const state = this.deps.store.get();
    return state.roster.get(state.meId);
  }

  private background(): boolean {
    return this.deps.page.doc.visibilityState !== 'visible' || this.deps.page.desktopBackground();
  }

  // ---- page listeners and timers ----

  private listen(): void {
    const { page, store } = this.deps;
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
    on(page.doc, 'visibilitychange', () => {
      if (page.doc.visibilityState === 'visible') world?.pageShown();
      else world?.pageHidden();
      this.syncNearby();
    });
    const activity = () => {
      this.lastInput = this.deps.now();
      if (this.state.autoAway && store.get().status === 'away') this.setStatus('available');
    };
    for (const type of ['keydown', 'pointerdown', 'pointermove']) on(page.win, type, activity);
    this.cleanups.push(
      onPageEvent('zarn:nearby-preferences', () => {
        this.syncNearby();
      }),
    );
    if (world) this.cleanups.push(bindKeys(page.win, world, { blocked: () => page.inputBlocked(), releaseAll: () => { world.releaseKeys(); } }));
    const away = setInterval(() => {
      if (shouldGoAway(store.get(), this.deps.now() - this.lastInput)) {
        this.setStatus('away');
        this.state.autoAway = true;
      }
    }, AWAY_CHECK_MS);
    this.cleanups.push(() => {
      clearInterval(away);
    });
  }
}
