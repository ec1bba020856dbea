// People on the map. Others move from the service's world updates, smoothed
// and extrapolated between them with the same collision rule as the member.
import type { WorldMap } from '../map/world';
import { unpackMoveBits, type Facing, type PersonStatus, type Step } from '../protocol/messages';
import { moveBody } from './collision';
import type { Seat } from './seats';

export type OneShot = 'wave' | 'special';

export interface HighFiveState {
  /** Start of the event (page clock, ms). */
  t0: number;
  sx: number;
  sy: number;
  tx: number;
  ty: number;
  dir: Facing;
  /** The outfit worn when it started; changing it ends the high five. */
  outfit: string;
  partner: number;
}

export interface Entity {
  id: number;
  tx: number;
  ty: number;
  ox: number;
  oy: number;
  x: number;
  y: number;
  dx: Step;
  dy: Step;
  dir: Facing;
  run: boolean;
  moving: boolean;
  stillSince: number;
  seat: Seat | null;
  /** The seat blended from while `sitK` falls back to 0. */
  lastSeat: Seat | null;
  sitK: number;
  action: string;
  actT0: number;
  oneShot: OneShot | null;
  oneShotT0: number;
  danceUntil: number;
  status: PersonStatus;
  name: string;
  outfit: string;
  speaking: boolean;
  inConv: boolean;
  sharing: boolean;
  hand: boolean;
  audioX: number;
  audioY: number;
  audioAt: number;
  greetingOffsetX: number;
  greetingOffsetY: number;
  highFive: HighFiveState | null;
}

/** Shown until the roster names the person. */
export const UNKNOWN_NAME = '…';

export function createEntity(id: number, x: number, y: number, now: number): Entity {
  return {
    id,
    tx: x,
    ty: y,
    ox: 0,
    oy: 0,
    x,
    y,
    dx: 0,
    dy: 0,
    dir: 0,
    run: false,
    moving: false,
    stillSince: now,
    seat: null,
    lastSeat: null,
    sitK: 0,
    action: 'idle',
    actT0: now,
    oneShot: null,
    oneShotT0: 0,
    danceUntil: 0,
    status: 'available',
    name: UNKNOWN_NAME,
    outfit: '',
    speaking: false,
    inConv: false,
    sharing: false,
    hand: false,
    audioX: x,
    audioY: y,
    audioAt: now,
    greetingOffsetX: 0,
    greetingOffsetY: 0,
    highFive: null,
  };
}

/** Beyond this a new position is shown as a jump, not a glide. */
export const WORLD_GLIDE = 24;

/** One [id, x, y, bits] entry of "w" for a known or new entity. */
export function applyWorldMove(e: Entity, x: number, y: number, bits: number, now: number): void {
  const m = unpackMoveBits(bits);
  const ox = e.tx + e.ox - x;
  const oy = e.ty + e.oy - y;
  if (Math.hypot(ox, oy) > WORLD_GLIDE) {
    e.ox = 0;
    e.oy = 0;
  } else {
    e.ox = ox;
    e.oy = oy;
  }
  e.tx = x;
  e.ty = y;
  e.dir = m.facing;
  e.dx = m.dx;
  e.dy = m.dy;
  e.run = m.running;
  e.moving = m.dx !== 0 || m.dy !== 0;
  e.audioX = x;
  e.audioY = y;
  e.audioAt = now;
}

/** Per frame: extrapolates a moving entity and shrinks its smoothing offset. */
export function stepOther(world: WorldMap | null, e: Entity, dtSeconds: number, speed: number, runMul: number): void {
  const dt = Math.min(1, Math.max(0, dtSeconds));
  if (dt === 0) return;
  if (world && e.moving) {
    const distance = speed * (e.run ? runMul : 1) * dt;
    [e.tx, e.ty] = moveBody(world, e.tx, e.ty, e.dx, e.dy, distance);
  }
  const k = Math.exp(-dt / 0.08);
  e.ox *= k;
  e.oy *= k;
  if (Math.hypot(e.ox, e.oy) < 0.001) {
    e.ox = 0;
    e.oy = 0;
  }
}
