// Where "walk to" a room or zone leads: the free cell nearest the area's
// centre that belongs to the area and where a person can stand.
import { canStand, CELL, type CellPoint, type WorldMap } from '@zarn/world';

export function walkTarget(world: WorldMap, areaIndex: number): CellPoint | null {
  const area = world.map.areas[areaIndex];
  if (!area) return null;
  const cx = area.x + (area.w - 1) / 2;
  const cy = area.y + (area.h - 1) / 2;
  let best: CellPoint | null = null;
  let bestD = Infinity;
  for (let y = area.y; y < area.y + area.h; y++) {
    for (let x = area.x; x < area.x + area.w; x++) {
      const d = Math.hypot(x - cx, y - cy);
      if (d >= bestD || world.areaOfCell(x, y) !== areaIndex) continue;
      if (!canStand(world, x * CELL + CELL / 2, y * CELL + CELL / 2)) continue;
      best = { x, y };
      bestD = d;
    }
  }
  return best;
}
