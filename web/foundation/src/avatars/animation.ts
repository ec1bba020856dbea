// Which frame of an animation shows at a time, and when a one-shot is over.
import type { Animation, Character, CharacterFacing } from './character';

/** The frame index at `timeMs` since the animation's clock started. */
export function frameIndex(animation: Animation, count: number, timeMs: number, frozen: boolean): number {
  if (frozen || count <= 1) return 0;
  let index: number;
  if (animation.frameTimesMs !== undefined && animation.frameTimesMs.length > 0) {
    index = 0;
    animation.frameTimesMs.forEach((time, at) => {
      if (time <= timeMs) index = at;
    });
  } else {
    index = Math.floor((Math.max(timeMs, 0) / 1000) * animation.fps);
  }
  return animation.loop ? index % count : Math.min(index, count - 1);
}

/** The named animation (or idle) and its frames for a facing (or the front). */
export function framesFor(character: Character, action: string, facing: CharacterFacing) {
  const animation = character.animations.get(action) ?? character.animations.get('idle');
  if (animation === undefined) return null;
  const frames = animation.frames[facing] ?? [];
  return { animation, frames: frames.length > 0 ? frames : (animation.frames[0] ?? []) };
}

/** A one-shot is over when it does not exist, or it does not loop and has run its duration (or its frames plus two). */
export function oneShotFinished(character: Character, action: string, elapsedMs: number): boolean {
  const animation = character.animations.get(action);
  if (animation === undefined) return true;
  if (animation.loop) return false;
  if (animation.durationMs !== undefined) return elapsedMs >= animation.durationMs;
  const count = Math.max(...animation.frames.map((facing) => facing.length), 0);
  return (elapsedMs / 1000) * animation.fps >= count + 2;
}
