// Which animation a person shows this frame, and on which clock.
import type { Facing } from '../protocol/messages';
import type { Entity } from './entity';

/** What a person's character can play (the avatar composer knows). */
export interface CharacterLook {
  has(anim: string): boolean;
  /** Length of a one-shot animation in ms. */
  duration(anim: string): number;
}

export const HIGH_FIVE_APPROACH_MS = 600;
const DANCE_STEP_MS = 170;
/** Down, right, up, left: the turn of the stand-in dance. */
const DANCE_TURN: readonly Facing[] = [0, 2, 3, 1];
const ECONOMY_WALK_CLOCK = 0.7;

export interface Pose {
  /** The animation drawn. */
  anim: string;
  dir: Facing;
  /** Milliseconds into the animation. */
  clock: number;
  /** Vertical lift in pixels (the stand-in dance hops). */
  hop: number;
  /** Only the first frame is drawn. */
  frozen: boolean;
}

/**
 * Chooses the animation in its order of precedence; also ends one-shots and
 * dances that moving cancels and keeps `action`/`actT0` current.
 */
export function choosePose(e: Entity, look: CharacterLook, now: number, economy: boolean): Pose {
  let dir = e.dir;
  let action: string;
  if (e.moving) {
    action = e.run ? 'run' : 'walk';
    e.oneShot = null;
    e.danceUntil = 0;
  } else if (now < e.danceUntil) {
    action = 'dance';
  } else if (e.sitK > 0.5 && e.seat) {
    action = e.seat.work && look.has('work') ? 'work' : 'sit';
    dir = e.seat.facing;
  } else if (e.hand && look.has('raise_hand')) {
    action = 'raise_hand';
  } else if (e.status === 'away' && look.has('away')) {
    action = 'away';
  } else {
    action = 'idle';
  }
  if (action !== e.action) {
    e.action = action;
    e.actT0 = now;
  }

  let anim = action;
  let clock = now;
  let hop = 0;
  const standing = !e.moving && !(e.sitK > 0.5 && e.seat);
  if (e.oneShot && now - e.oneShotT0 >= look.duration(e.oneShot)) e.oneShot = null;
  if (e.oneShot && standing) {
    anim = e.oneShot;
    clock = now - e.oneShotT0;
  }
  if (anim === 'sit' && !look.has('sit')) anim = 'idle';
  const hf = e.highFive;
  if (hf) {
    dir = hf.dir;
    const t = now - hf.t0;
    if (t < HIGH_FIVE_APPROACH_MS) {
      anim = 'walk';
    } else {
      anim = 'highfive';
      clock = t - HIGH_FIVE_APPROACH_MS;
    }
  }
  if (anim === 'dance' && !look.has('dance')) {
    const step = Math.floor(Math.max(0, now - e.actT0) / DANCE_STEP_MS);
    anim = 'walk';
    dir = DANCE_TURN[step % 4] ?? 0;
    hop = step % 2 === 1 ? 1 : 0;
  }
  if (anim === 'walk' || anim === 'run') clock = economy ? now * ECONOMY_WALK_CLOCK : now;
  const frozen = economy && (anim === 'idle' || anim === 'sit');
  return { anim, dir, clock: frozen ? 0 : clock, hop, frozen };
}
