// Google Calendar reminders while the office is open: the page polls the
// service with this browser's device id, acknowledges what it was handed,
// and shows each reminder once across the user's tabs (toast, system
// notification, sound).
import { ApiError, providerRequest, timeoutSignal } from '../api/request';
import type { ReminderNotice } from '@zarn/contract';
import { onPageEvent } from '../events/pageEvents';
import { translate } from '../i18n/locale';
import type { AppState, AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';
import { loadProviders } from './api';
import { claimEventDelivery, claimReceipts, deviceId, type DeliveryStore } from './delivery';

export const CHECK_TIMEOUT_MS = 8_000;
export const POLL_TIMEOUT_MS = 8_000;
export const RECHECK_MS = 60_000;
export const DEFAULT_NEXT_S = 4;
export const CONFLICT_NEXT_S = 60;
export const REMINDER_TOAST_MS = 9_000;

export function remindersOf(body: unknown): { next: number | null; notices: ReminderNotice[] } {
  if (!isPlainObject(body)) return { next: null, notices: [] };
  const next = typeof body['next'] === 'number' && Number.isFinite(body['next']) ? body['next'] : null;
  const notices = Array.isArray(body['notices'])
    ? body['notices'].filter(
        (notice): notice is ReminderNotice =>
          isPlainObject(notice) && typeof notice['receipt'] === 'string' && typeof notice['title'] === 'string',
      )
    : [];
  return { next, notices };
}

// Seconds to the next poll: the answer's `next` within 1..60.
export function nextPollSeconds(next: number | null): number {
  return next === null ? DEFAULT_NEXT_S : Math.min(60, Math.max(1, next));
}

export function reminderText(notice: Pick<ReminderNotice, 'offset' | 'title'>): string {
  const lead = translate(notice.offset ? 'provider.reminder.soon' : 'provider.reminder.now');
  return `${lead} · ${notice.title}`;
}

// Calls and the loudspeaker silence notifications for those who asked.
export function quietRuleHolds(state: AppState): boolean {
  return state.settings.quietInCall && (state.conv !== null || state.spotlight !== null);
}

export interface ReminderEnv {
  readonly store: AppStore;
  readonly delivery: DeliveryStore;
  readonly notify: (title: string, body: string) => void;
  readonly playSound: (volume: number) => void;
  readonly target?: Pick<Window, 'addEventListener' | 'removeEventListener'>;
}

// One polling loop per office visit of a member.
export class CalendarReminders {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private generation = 0;
  private userId = 0;
  private ack: string[] = [];
  private readonly offs: (() => void)[] = [];

  constructor(private readonly env: ReminderEnv) {}

  start(userId: number): void {
    this.stop();
    this.userId = userId;
    const target = this.env.target ?? window;
    const restart = () => {
      this.restart();
    };
    target.addEventListener('online', restart);
    this.offs.push(
      () => {
        target.removeEventListener('online', restart);
      },
      onPageEvent('zarn:provider-change', restart),
    );
    this.restart();
  }

  stop(): void {
    this.generation += 1;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    for (const off of this.offs.splice(0)) off();
  }

  private restart(): void {
    const run = ++this.generation;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    void this.check(run);
  }

  private later(run: number, ms: number, step: (run: number) => Promise<void>): void {
    if (run !== this.generation) return;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void step(run);
    }, ms);
  }

  // Polling starts only for a connected calendar that needs no new
  // authorisation; otherwise the check comes again in a minute.
  private async check(run: number): Promise<void> {
    let ready = false;
    try {
      const google = (await loadProviders(CHECK_TIMEOUT_MS)).connections.google;
      ready = google?.connected === true && !google.reconnect;
    } catch {
      ready = false;
    }
    if (run !== this.generation) return;
    if (ready) await this.poll(run);
    else this.later(run, RECHECK_MS, (again) => this.check(again));
  }

  private async poll(run: number): Promise<void> {
    const userId = this.userId;
    let next: number | null = null;
    let notices: ReminderNotice[] = [];
    let conflict = false;
    const limited = timeoutSignal(POLL_TIMEOUT_MS);
    try {
      const device = await deviceId(this.env.delivery, userId);
      const ack = this.ack;
      const answer = remindersOf(await providerRequest('/reminders', 'POST', { device, ack }, limited.signal));
      // What was handed out is acknowledged with the next poll, shown or not.
      this.ack = answer.notices.map((notice) => notice.receipt);
      next = answer.next;
      notices = answer.notices;
    } catch (error) {
      conflict = error instanceof ApiError && error.status === 409;
    } finally {
      limited.cancel();
    }
    if (run !== this.generation) return;
    await this.show(userId, notices);
    if (run !== this.generation) return;
    this.later(run, (conflict ? CONFLICT_NEXT_S : nextPollSeconds(next)) * 1000, (again) => this.poll(again));
  }

  private async show(userId: number, notices: readonly ReminderNotice[]): Promise<void> {
    if (notices.length === 0) return;
    const { delivery, store } = this.env;
    const now = Date.now();
    let fresh: ReadonlySet<string>;
    try {
      fresh = await claimReceipts(
        delivery,
        userId,
        notices.map((notice) => notice.receipt),
        now,
      );
    } catch {
      fresh = new Set(notices.map((notice) => notice.receipt));
    }
    const shown: ReminderNotice[] = [];
    for (const notice of notices) {
      if (!fresh.has(notice.receipt)) continue;
      // The same event may also arrive over the realtime connection.
      if (notice.mirror && !(await claimEventDelivery(delivery, userId, 'google', notice.receipt, now).catch(() => true))) continue;
      shown.push(notice);
    }
    if (shown.length === 0) return;
    const texts = shown.map(reminderText);
    store.toast(texts.join(' • '), REMINDER_TOAST_MS);
    const title = translate('provider.reminder.title');
    for (const text of texts) this.env.notify(title, text);
    const state = store.get();
    if (shown.some((notice) => notice.sound) && state.settings.sounds && !quietRuleHolds(state))
      this.env.playSound(state.settings.notifyVolume);
  }
}
