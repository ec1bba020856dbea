// The short walk up or down the stairs shown when a teleport moves the member
// between storeys.
import { footprintRect, rotOf } from '../map/props';
import { storeyOfRow } from '../map/storeys';
import type { PropRecord } from '../map/types';
import type { WorldMap } from '../map/world';
import type { Facing } from '../protocol/messages';

export const TRIP_MS = 900;
const HALF = TRIP_MS / 2;
const REACH = 12;
const SLIDE = 12;
const ARRIVE_FROM = 5;
const RISE = 8;
const SINK = 6;

/** Direction of stairs by rotation: up, right, down, left. */
const STAIRS_DIR: readonly (readonly [number, number])[] = [
  [0, -1],
  [1, 0],
  [0, 1],
  [-1, 0],
];
/** Facing away while leaving (up, right, down, left) and when arriving (down, left, up, right). */
const LEAVE_FACING: readonly Facing[] = [3, 2, 0, 1];
const ARRIVE_FACING: readonly Facing[] = [0, 1, 3, 2];

export interface StoreyTrip {
  t0: number;
  from: readonly [number, number];
  to: readonly [number, number];
  fromStorey: number;
  toStorey: number;
  departure: PropRecord;
  arrival: PropRecord;
  up: boolean;
}

export interface TripFrame {
  /** The storey to show. */
  storey: number;
  /** Where to draw the avatar. */
  x: number;
  y: number;
  facing: Facing;
  /** Opacity of the whole map. */
  mapAlpha: number;
  done: boolean;
}

const smoothstep = (t: number): number => {
  const c = Math.min(1, Math.max(0, t));
  return c * c * (3 - 2 * c);
};

function stairsNear(world: WorldMap, storey: number, level: number, x: number, y: number): PropRecord | null {
  for (const p of world.map.props) {
    if (p.t !== 'stairs' || p.level !== level || storeyOfRow(world.map, p.y) !== storey) continue;
    const [rx, ry, rw, rh] = footprintRect(p, world.tables);
    if (x >= rx - REACH && x <= rx + rw + REACH && y >= ry - REACH && y <= ry + rh + REACH) return p;
  }
  return null;
}

/** The trip for a teleport from one point to another, or null when it is not a stairs trip. */
export function findStoreyTrip(
  world: WorldMap,
  from: readonly [number, number],
  to: readonly [number, number],
  now: number,
): StoreyTrip | null {
  const a = world.storeyOfY(from[1]);
  const b = world.storeyOfY(to[1]);
  if (a === b) return null;
  const departure = stairsNear(world, a, b, from[0], from[1]);
  const arrival = stairsNear(world, b, a, to[0], to[1]);
  if (!departure || !arrival) return null;
  return { t0: now, from, to, fromStorey: a, toStorey: b, departure, arrival, up: b > a };
}

export function tripFrame(trip: StoreyTrip, now: number): TripFrame {
  const t = Math.max(0, now - trip.t0);
  if (t < HALF) {
    const rot = rotOf(trip.departure);
    const [ux, uy] = STAIRS_DIR[rot] ?? [0, 0];
    const k = smoothstep(t / HALF);
    const lift = trip.up ? -RISE : SINK;
    return {
      storey: trip.fromStorey,
      x: trip.from[0] + ux * SLIDE * k,
      y: trip.from[1] + uy * SLIDE * k + lift * k,
      facing: LEAVE_FACING[rot] ?? 3,
      mapAlpha: t < 240 ? 1 : Math.max(0, 1 - (t - 240) / (HALF - 240)),
      done: false,
    };
  }
  const rot = rotOf(trip.arrival);
  const [ux, uy] = STAIRS_DIR[rot] ?? [0, 0];
  const k = 1 - smoothstep((t - HALF) / HALF);
  return {
    storey: trip.toStorey,
    x: trip.to[0] + ux * ARRIVE_FROM * k,
    y: trip.to[1] + uy * ARRIVE_FROM * k,
    facing: ARRIVE_FACING[rot] ?? 0,
    mapAlpha: Math.min(1, (t - HALF) / 250),
    done: t >= TRIP_MS,
  };
}
