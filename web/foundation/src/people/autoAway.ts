// Automatic "away": checked every 15 s, from "available" after the chosen
// idle minutes without a key, pointer press or pointer move, never during a
// conversation or on the loudspeaker.
import type { AppState } from '../store/appStore';

export const AWAY_CHECK_MS = 15_000;
const AWAY_MINUTES: ReadonlySet<number> = new Set([1, 5, 10, 15, 30, 60]);
const DEFAULT_AWAY_MINUTES = 15;

export function awayMinutes(value: unknown): number {
  return typeof value === 'number' && AWAY_MINUTES.has(value) ? value : DEFAULT_AWAY_MINUTES;
}

export function shouldGoAway(state: AppState, idleMs: number): boolean {
  return (
    state.settings.autoAway &&
    state.conv === null &&
    state.spotlight === null &&
    state.status === 'available' &&
    idleMs >= awayMinutes(state.settings.awayMinutes) * 60_000
  );
}
