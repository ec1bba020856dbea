// Positions used for hearing while the page is hidden and nothing is drawn.
import type { WorldMap } from '../map/world';
import { moveBody } from './collision';
import type { Entity } from './entity';

export const HIDDEN_EXTRAPOLATION_S = 1.25;

/** The last world-update position moved along its direction for the time since (at most 1.25 s). */
export function hiddenPosition(world: WorldMap | null, e: Entity, now: number, speed: number, runMul: number): [number, number] {
  const moving = e.dx !== 0 || e.dy !== 0;
  if (!world || !moving) return [e.audioX, e.audioY];
  const dt = Math.min(HIDDEN_EXTRAPOLATION_S, Math.max(0, (now - e.audioAt) / 1000));
  return moveBody(world, e.audioX, e.audioY, e.dx, e.dy, speed * (e.run ? runMul : 1) * dt);
}
