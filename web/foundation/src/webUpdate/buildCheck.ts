// Notices a newly published web build and reloads the page when that costs
// the user nothing: the office idle, the page visible and untouched for 45 s.
import { buildIdOfHtml } from './buildId';

export const CHECK_INTERVAL_MS = 60_000;
export const FETCH_TIMEOUT_MS = 8_000;
export const TICK_MS = 1_000;
export const QUIET_MS = 45_000;
export const NOTICE_MS = 7_000;

export interface BuildCheckEnv {
  readonly currentBuild: string;
  readonly fetchShell: (signal: AbortSignal) => Promise<Response>;
  readonly now: () => number;
  readonly visible: () => boolean;
  readonly idle: () => boolean;
  readonly reload: () => void;
  // Shows "There's a new Zarn interface." or the waiting notice for 7 s.
  readonly notify: (what: 'new-build' | 'waiting', durationMs: number) => void;
  readonly target: Pick<Window, 'addEventListener' | 'removeEventListener'>;
  readonly doc: Pick<Document, 'addEventListener' | 'removeEventListener'>;
  readonly baseUrl: string;
}

export type BuildCheckState = { readonly newBuild: boolean; readonly waiting: boolean };

const ACTIVITY_EVENTS = ['keydown', 'pointerdown', 'pointermove', 'wheel', 'input'] as const;

export class BuildCheck {
  private fetching = false;
  private detectedAt = -1;
  private lastActivity: number;
  private waiting = false;
  private interval: ReturnType<typeof setInterval> | undefined;
  private ticker: ReturnType<typeof setInterval> | undefined;
  private readonly listeners = new Set<() => void>();
  private state: BuildCheckState = { newBuild: false, waiting: false };
  private started = false;

  constructor(private readonly env: BuildCheckEnv) {
    this.lastActivity = env.now();
  }

  getState = (): BuildCheckState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  start(): void {
    if (this.started) return;
    this.started = true;
    for (const type of ACTIVITY_EVENTS) this.env.target.addEventListener(type, this.onActivity, { capture: true, passive: true });
    this.env.target.addEventListener('focus', this.onWake);
    this.env.doc.addEventListener('visibilitychange', this.onWake);
    this.interval = setInterval(this.onWake, CHECK_INTERVAL_MS);
    void this.check();
  }

  stop(): void {
    if (!this.started) return;
    this.started = false;
    for (const type of ACTIVITY_EVENTS) this.env.target.removeEventListener(type, this.onActivity, { capture: true });
    this.env.target.removeEventListener('focus', this.onWake);
    this.env.doc.removeEventListener('visibilitychange', this.onWake);
    clearInterval(this.interval);
    clearInterval(this.ticker);
    this.interval = undefined;
    this.ticker = undefined;
  }

  // Asks for the page's own shell; skipped while hidden or while a check runs.
  check = async (): Promise<void> => {
    if (this.fetching || !this.env.visible()) return;
    this.fetching = true;
    const controller = new AbortController();
    const timer = setTimeout(() => {
      controller.abort();
    }, FETCH_TIMEOUT_MS);
    try {
      const response = await this.env.fetchShell(controller.signal);
      const type = response.headers.get('Content-Type') ?? '';
      if (!response.ok || !type.toLowerCase().startsWith('text/html')) return;
      const build = buildIdOfHtml(await response.text(), this.env.baseUrl);
      if (build !== '' && this.env.currentBuild !== '' && build !== this.env.currentBuild) this.detected();
    } catch {
      // Offline, aborted or unreadable: the next check tries again.
    } finally {
      clearTimeout(timer);
      this.fetching = false;
    }
  };

  // "Refresh Zarn" after its confirmation: now when idle, else at the first
  // idle moment.
  refreshWhenIdle(): void {
    if (this.env.idle()) {
      this.reloadOnce();
      return;
    }
    this.waiting = true;
    this.setState();
    this.env.notify('waiting', NOTICE_MS);
    this.startTicker();
  }

  private detected(): void {
    if (this.detectedAt >= 0) return;
    this.detectedAt = this.env.now();
    this.setState();
    this.env.notify('new-build', NOTICE_MS);
    this.startTicker();
  }

  private startTicker(): void {
    this.ticker ??= setInterval(this.tick, TICK_MS);
  }

  private readonly tick = (): void => {
    if (!this.env.idle()) return;
    if (this.waiting) {
      this.reloadOnce();
      return;
    }
    const now = this.env.now();
    if (this.detectedAt >= 0 && now - this.detectedAt >= QUIET_MS && now - this.lastActivity >= QUIET_MS && this.env.visible()) {
      this.reloadOnce();
    }
  };

  private reloadOnce(): void {
    clearInterval(this.ticker);
    this.ticker = undefined;
    this.stop();
    this.env.reload();
  }

  private readonly onActivity = (): void => {
    this.lastActivity = this.env.now();
  };

  private readonly onWake = (): void => {
    void this.check();
  };

  private setState(): void {
    this.state = { newBuild: this.detectedAt >= 0, waiting: this.waiting };
    for (const listener of [...this.listeners]) listener();
  }
}
