// The page's side of the desktop partnership while the office view is
// mounted: which Commands go to the host and when, and what the page does
// with each host event. Everything it touches comes in through
// DesktopDeps, so the rules run in tests against a fake window.
import type { DeskCheckReply } from '../events/pageEvents';
import type { AppState } from '../store/appStore';
import type { Status } from '../store/types';
import { offeredCatalogue } from './activityCatalogue';
import type { HostFlags } from './hostFlags';
import { readNativePrefs } from './nativePrefs';
import { DEFAULT_POLICY, loadPolicy, policyKey, type DesktopPolicy } from './policy';
import { mediaLive } from './trayState';
import { DesktopUpdates } from './updates';

export type HostCommand =
  | 'hello'
  | 'watchFocus'
  | 'observe'
  | 'sampleFocus'
  | 'mini'
  | 'closeMini'
  | 'dragMini'
  | 'gpu'
  | 'updates'
  | 'checkUpdate'
  | 'applyUpdate'
  | 'openProvider';

export interface DesktopWindow {
  addEventListener(type: string, listener: (event: Event) => void): void;
  removeEventListener(type: string, listener: (event: Event) => void): void;
}

// What the integration asks of the office session.
export interface DesktopSession {
  setStatus(status: Status): void;
  reportActivity(app: string): void;
  deskCheck(id: number): void;
  syncNearby(): void;
  stop(): void;
}

export interface DesktopDeps {
  readonly win: DesktopWindow;
  readonly flags: HostFlags;
  readonly store: {
    get(): AppState;
    patch(partial: Partial<AppState>): void;
    subscribe(listener: () => void): () => void;
  };
  readonly session: DesktopSession;
  readonly slug: () => string;
  post(cmd: HostCommand, fields?: Readonly<Record<string, unknown>>): boolean;
  readonly isIdle: () => boolean;
  readonly reload: () => void;
  // The tray asked for a device while media consent is still needed.
  readonly askMediaConsent: () => void;
}

// A host event's detail, or undefined for a plain Event.
function detailOf(event: Event): unknown {
  return 'detail' in event ? (event as CustomEvent<unknown>).detail : undefined;
}

function isObject(value: unknown): value is Readonly<Record<string, unknown>> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function officeLive(state: AppState): boolean {
  return state.ready && state.conn === 'open' && state.phase === 'play';
}

export class DesktopIntegration {
  private readonly offs: (() => void)[] = [];
  private key: string | null = null;
  private policy: DesktopPolicy = DEFAULT_POLICY;
  private watching = false;
  private observed: string | null = null;
  private wasLive = false;
  // The host's foreground app, and the one reported to the office.
  private hostApp = '';
  private reported = '';
  private background = false;
  private foregroundEvents = 0;
  private locked = false;
  // Foreground changes so far; a desk reply for an older value is stale.
  private requests = 0;
  private pendingDesk = -1;
  private readonly updates: DesktopUpdates;
  private running = false;

  constructor(private readonly deps: DesktopDeps) {
    this.updates = new DesktopUpdates({
      post: (cmd) => deps.post(cmd),
      isIdle: deps.isIdle,
      stopOffice: () => {
        deps.session.stop();
      },
      reload: deps.reload,
      patch: (partial) => {
        deps.store.patch(partial);
      },
      state: () => deps.store.get(),
    });
  }

  // Whether the main window is behind other windows.
  inBackground = (): boolean => this.background;

  get currentPolicy(): DesktopPolicy {
    return this.policy;
  }

  start(): void {
    if (this.running) return;
    this.running = true;
    const { win } = this.deps;
    this.evaluate();
    this.offs.push(this.deps.store.subscribe(this.evaluate));
    const on = (type: string, listener: (detail: unknown) => void) => {
      const handler = (event: Event) => {
        listener(detailOf(event));
      };
      win.addEventListener(type, handler);
      this.offs.push(() => {
        win.removeEventListener(type, handler);
      });
    };
    on('focus', () => this.deps.post('sampleFocus'));
    on('blur', () => this.deps.post('sampleFocus'));
    on('zarn:desktop-policy', this.onPolicyChanged);
    on('zarn:native-preferences', this.onNativePreferences);
    on('zarn:app-activity', this.onAppActivity);
    on('zarn:desktop-foreground', this.onForeground);
    on('zarn:desktop-power', this.onPower);
    on('zarn:desktop-session-locked', this.onLocked);
    on('zarn:desktop-mini', this.onMini);
    on('zarn:desktop-desk', this.onDesk);
    on('zarn:desktop-action', this.onAction);
    this.deps.post('hello');
  }

  stop(): void {
    if (!this.running) return;
    this.running = false;
    for (const off of this.offs.splice(0)) off();
    this.report('');
    this.deps.post('observe', { apps: [] });
    this.deps.post('watchFocus', { enabled: false });
    this.deps.post('closeMini', { returning: false });
    this.updates.stop();
    this.watching = false;
    this.observed = null;
    this.key = null;
    this.pendingDesk = -1;
  }

  // ---- policy ----

  private readonly evaluate = (): void => {
    const state = this.deps.store.get();
    const live = officeLive(state);
    const key = policyKey(this.deps.slug(), state.meId);
    if (key !== this.key) {
      this.report('');
      this.key = key;
      this.policy = key === null ? DEFAULT_POLICY : loadPolicy(key);
      this.observed = null;
      if (state.desktopPolicy !== this.policy) this.deps.store.patch({ desktopPolicy: this.policy });
    }
    const apps = this.observable(state, live);
    const watch = live && (this.policy.autoCall || this.policy.autoDesk || state.settings.stopInBackground === true || apps.length > 0);
    if (watch !== this.watching) {
      this.watching = watch;
      this.deps.post('watchFocus', { enabled: watch });
    }
    const text = JSON.stringify(apps);
    if (text !== this.observed) {
      this.observed = text;
      this.deps.post('observe', { apps });
    }
    // A new visit knows nothing of what an earlier one reported.
    if (!live) this.reported = '';
    this.report(this.shownApp(state, live, apps));
    if (this.wasLive && !live) this.deps.post('closeMini', { returning: false });
    this.wasLive = live;
  };

  private observable(state: AppState, live: boolean): readonly string[] {
    if (!live || state.status === 'invisible' || !this.policy.share) return [];
    const offered = new Set(offeredCatalogue(this.deps.flags.catalogueSize).map((e) => e.id));
    return this.policy.apps.filter((id) => offered.has(id));
  }

  private readonly onPolicyChanged = (): void => {
    if (this.key !== null) {
      this.policy = loadPolicy(this.key);
      this.deps.store.patch({ desktopPolicy: this.policy });
    }
    this.evaluate();
  };

  // ---- activity ----

  private shownApp(state: AppState, live: boolean, observed: readonly string[]): string {
    return this.hostApp !== '' && live && state.status !== 'invisible' && this.policy.share && observed.includes(this.hostApp)
      ? this.hostApp
      : '';
  }

  private report(app: string): void {
    if (app === this.reported) return;
    this.reported = app;
    this.deps.session.reportActivity(app);
  }

  private readonly onAppActivity = (detail: unknown): void => {
    if (!isObject(detail)) return;
    const app = detail['app'];
    if (app !== null && typeof app !== 'string') return;
    this.hostApp = app ?? '';
    this.evaluate();
  };

  // ---- foreground, lock and mini mode ----

  private readonly onForeground = (detail: unknown): void => {
    if (typeof detail !== 'boolean') return;
    const first = this.foregroundEvents === 0;
    this.foregroundEvents += 1;
    this.background = !detail;
    this.requests += 1;
    this.deps.session.syncNearby();
    if (first || detail || this.locked) return;
    const state = this.deps.store.get();
    if (!state.ready || state.conn !== 'open') return;
    if (mediaLive(state) && this.policy.autoCall) {
      this.openMini(false);
    } else if (this.policy.autoDesk) {
      this.pendingDesk = this.requests;
      this.deps.session.deskCheck(this.requests);
    }
  };

  private readonly onDesk = (detail: unknown): void => {
    if (!isObject(detail)) return;
    const reply = detail as Partial<DeskCheckReply>;
    if (reply.id !== this.pendingDesk || this.pendingDesk < 0) return;
    this.pendingDesk = -1;
    const state = this.deps.store.get();
    if (reply.at === true && this.background && !this.locked && this.policy.autoDesk && state.ready) this.openMini(false);
  };

  openMini(manual: boolean): boolean {
    return this.deps.post('mini', this.deps.flags.separateMini ? { manual, separate: true } : { manual });
  }

  private readonly onLocked = (detail: unknown): void => {
    if (typeof detail === 'boolean') this.locked = detail;
  };

  private readonly onMini = (detail: unknown): void => {
    if (typeof detail !== 'boolean') return;
    if (!detail) this.pendingDesk = -1;
    this.deps.store.patch({ desktopMini: detail });
  };

  // ---- power, preferences and the tray ----

  private readonly onPower = (detail: unknown): void => {
    if (!isObject(detail)) return;
    const battery = detail['battery'];
    if (battery !== true && battery !== false && battery !== null) return;
    const { settings, adaptiveProfile } = this.deps.store.get();
    if (battery === true && settings.adaptPerformance === true) {
      this.deps.store.patch({ adaptiveProfile: { profile: 'economy', reason: 'battery' } });
    } else if (adaptiveProfile?.reason === 'battery') {
      this.deps.store.patch({ adaptiveProfile: null });
    }
  };

  private readonly onNativePreferences = (detail: unknown): void => {
    const prefs = readNativePrefs(detail);
    if (prefs) this.updates.receive(prefs);
  };

  private readonly onAction = (detail: unknown): void => {
    const state = this.deps.store.get();
    if (state.phase !== 'play' || !state.ready) return;
    if (detail === 'presence') {
      this.deps.session.setStatus(state.status === 'available' ? 'away' : 'available');
    } else if (detail === 'mic' || detail === 'cam') {
      this.toggleDevice(detail);
    }
  };

  // The device buttons' rule: consent first when calls need it, then the
  // live device during a call or broadcast, else the wanted one.
  toggleDevice(device: 'mic' | 'cam'): void {
    const state = this.deps.store.get();
    if (state.mediaAvailable && !state.consent) {
      this.deps.askMediaConsent();
      return;
    }
    const live = mediaLive(state);
    if (device === 'mic') this.deps.store.patch(live ? { mic: !state.mic } : { micWant: !state.micWant });
    else if (!state.settings.audioOnly) this.deps.store.patch(live ? { cam: !state.cam } : { camWant: !state.camWant });
  }

  // The settings' installation choice ("Install when the office is idle").
  scheduleUpdate(): void {
    this.updates.schedule();
  }
}
