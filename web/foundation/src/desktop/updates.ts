// Desktop app updates: a check when background downloads are switched on
// for an installed package and every four hours after, and a scheduled
// installation that waits until the office is idle.
import type { AppState } from '../store/appStore';
import type { NativePrefs } from './nativePrefs';

export const CHECK_EVERY_MS = 14_400_000;
export const IDLE_POLL_MS = 1000;

export interface UpdateDeps {
  post(cmd: 'checkUpdate' | 'applyUpdate'): boolean;
  isIdle(): boolean;
  stopOffice(): void;
  reload(): void;
  patch(partial: Partial<AppState>): void;
  state(): AppState;
}

export class DesktopUpdates {
  private prefs: NativePrefs | null = null;
  private checkTimer: ReturnType<typeof setInterval> | undefined;
  private idleTimer: ReturnType<typeof setInterval> | undefined;

  constructor(private readonly deps: UpdateDeps) {}

  receive(prefs: NativePrefs): void {
    const before = this.prefs;
    this.prefs = prefs;
    // The host restarts into the new version; what it reports meanwhile
    // belongs to a page that must start again.
    if (this.deps.state().updateApplying) {
      this.deps.reload();
      return;
    }
    this.deps.patch({ nativePrefs: prefs });
    if (before?.updates !== prefs.updates) {
      this.stopChecks();
      if (prefs.updates && prefs.enrolled) {
        this.deps.post('checkUpdate');
        this.checkTimer = setInterval(() => this.deps.post('checkUpdate'), CHECK_EVERY_MS);
      }
    }
    if (prefs.pending !== '' && prefs.updates) {
      this.idleTimer ??= setInterval(this.tryApply, IDLE_POLL_MS);
    } else {
      this.stopIdle();
      if (this.deps.state().updateScheduled) this.deps.patch({ updateScheduled: false });
    }
  }

  // "Install when the office is idle", or "Yes, update".
  schedule(): void {
    if (this.prefs?.pending && this.prefs.updates) this.deps.patch({ updateScheduled: true });
  }

  private readonly tryApply = (): void => {
    if (!this.deps.state().updateScheduled || !this.deps.isIdle()) return;
    this.stopIdle();
    this.deps.stopOffice();
    this.deps.patch({ updateApplying: true });
    this.deps.post('applyUpdate');
  };

  private stopChecks(): void {
    if (this.checkTimer !== undefined) clearInterval(this.checkTimer);
    this.checkTimer = undefined;
  }

  private stopIdle(): void {
    if (this.idleTimer !== undefined) clearInterval(this.idleTimer);
    this.idleTimer = undefined;
  }

  stop(): void {
    this.stopChecks();
    this.stopIdle();
    this.prefs = null;
  }
}
