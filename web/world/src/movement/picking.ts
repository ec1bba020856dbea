// The person under the pointer, in world pixels.
import type { Entity } from './entity';

/** The nearest person whose figure (8 px either side, 26 px above to 3 below the feet) holds the point; 0 when none. */
export function personAt(entities: Iterable<Entity>, px: number, py: number, visible: (e: Entity) => boolean = () => true): number {
  let best = 0;
  let bestD = Infinity;
  for (const e of entities) {
    if (!visible(e)) continue;
    if (Math.abs(e.x - px) > 8 || py < e.y - 26 || py > e.y + 3) continue;
    const d = Math.hypot(px - e.x, 0.6 * (py - (e.y - 10)));
    if (d < bestD) {
      bestD = d;
      best = e.id;
    }
  }
  return best;
}
