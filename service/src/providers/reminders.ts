// Calendar reminders: five minutes before an event and at its start, each
// handed to a device until that device says it has shown it.
import { eventStartReceipt, type ReminderNotice } from '@zarn/contract';

export const BEFORE_MS = 300_000;
// A reminder at the start is still worth showing this long after it.
export const LATE_MS = 120_000;
export const POLL_MAX_S = 60;

export interface CalendarEvent {
  readonly id: number;
  readonly title: string;
  readonly startsAt: number;
}

export interface ReminderSettings {
  readonly before: boolean;
  readonly start: boolean;
  readonly sound: boolean;
}

export const receiptOf = (eventId: number, kind: 'before' | 'start'): string =>
  kind === 'before' ? `g${eventId}-b` : eventStartReceipt(eventId);

export function eventOfReceipt(receipt: string): number | null {
  const match = /^g([1-9][0-9]{0,14})-[bs]$/u.exec(receipt);
  return match ? Number(match[1]) : null;
}

// The notices due now and not yet shown on this device, and the seconds
// until the next one falls due (at most a minute, so new events are seen).
export function dueReminders(
  events: readonly CalendarEvent[],
  settings: ReminderSettings,
  shown: ReadonlySet<string>,
  now: number,
): { notices: ReminderNotice[]; next: number } {
  const notices: ReminderNotice[] = [];
  let nextDue = Infinity;
  for (const event of events) {
    const moments = [
      { kind: 'before', on: settings.before, due: event.startsAt - BEFORE_MS, until: event.startsAt, offset: BEFORE_MS / 1000 },
      { kind: 'start', on: settings.start, due: event.startsAt, until: event.startsAt + LATE_MS, offset: 0 },
    ] as const;
    for (const moment of moments) {
      if (!moment.on) continue;
      if (moment.due > now) {
        nextDue = Math.min(nextDue, moment.due);
      } else if (now < moment.until) {
        const receipt = receiptOf(event.id, moment.kind);
        if (!shown.has(receipt)) notices.push({ receipt, mirror: false, offset: moment.offset, title: event.title, sound: settings.sound });
      }
    }
  }
  const next = nextDue === Infinity ? POLL_MAX_S : Math.min(POLL_MAX_S, Math.max(1, Math.ceil((nextDue - now) / 1000)));
  return { notices, next };
}
