// Sitting is implicit: standing still on a seat for a moment sits down.
import type { Entity } from './entity';
import type { SeatIndex } from './seats';

export const SIT_DELAY_MS = 120;

/**
 * Per frame, for any entity standing at (sx, sy): takes the seat under it
 * after standing still long enough and moves `sitK` toward seated or standing.
 */
export function updateSitting(e: Entity, seats: SeatIndex | null, sx: number, sy: number, now: number, dtSeconds: number): void {
  const seat = e.moving || !seats ? null : seats.at(sx, sy);
  if (e.moving || !seat) {
    e.stillSince = now;
    e.seat = null;
  } else if (now - e.stillSince >= SIT_DELAY_MS) {
    e.seat = seat;
    e.lastSeat = seat;
  } else {
    e.seat = null;
  }
  if (e.moving) {
    e.sitK = 0;
    return;
  }
  const target = e.seat ? 1 : 0;
  e.sitK += (target - e.sitK) * (1 - Math.exp(-Math.max(0, dtSeconds) / 0.07));
  if (Math.abs(target - e.sitK) < 0.01) e.sitK = target;
}

/** A point blended toward the entity's seat by `sitK`. */
export function blendSeat(e: Entity, x: number, y: number): [number, number] {
  const to = e.seat ?? e.lastSeat;
  if (!to || e.sitK === 0) return [x, y];
  return [x + (to.x - x) * e.sitK, y + (to.y - y) * e.sitK];
}
