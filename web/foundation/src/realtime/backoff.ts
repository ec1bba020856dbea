// Reconnect delays: a base that doubles from 400 ms up to 8000 ms, each wait
// spread uniformly over 60 % to 140 % of the base so that many pages dropped
// by one server restart do not all come back in the same instant.

export const BACKOFF_START_MS = 400;
export const BACKOFF_MAX_MS = 8000;
// After a stall the link is known to be bad: start one step up.
export const BACKOFF_AFTER_STALL_MS = 800;

// `random` is in [0, 1).
export function jitteredDelay(base: number, random: number): number {
  return base * (0.6 + random * 0.8);
}

export function nextBackoff(base: number): number {
  return Math.min(base * 2, BACKOFF_MAX_MS);
}
