// Where "walk to" a room or zone leads: the free cell nearest the area's
// centre that belongs to the area, where a person can stand and that does
// not take them elsewhere (stairs, portals, doors). An area on
// another storey is reached by the stairs there: the walk leads onto them.
import { canStand, CELL, footprintRect, type CellPoint, type WorldMap } from '@zarn/world';

// Props that take whoever steps on them elsewhere.
const TRIGGERS: ReadonlySet<string> = new Set(['stairs', 'portal', 'gate']);

export function walkTarget(world: WorldMap, areaIndex: number, fromY: number): CellPoint | null {
  const area = world.map.areas[areaIndex];
  if (!area) return null;
  const storey = world.storeyOfY(fromY);
  const there = world.storeyOfY((area.y + area.h / 2) * CELL);
  if (there !== storey) {
    const stairs = world.map.props.find((p) => p.t === 'stairs' && p.level === there && world.storeyOfY(p.y * CELL) === storey);
    return stairs ? { x: stairs.x, y: stairs.y } : null;
  }
  const triggers = world.map.props.filter((p) => TRIGGERS.has(p.t)).map((p) => footprintRect(p, world.tables));
  const onTrigger = (x: number, y: number) =>
    triggers.some(([tx, ty, tw, th]) => x * CELL < tx + tw && tx < (x + 1) * CELL && y * CELL < ty + th && ty < (y + 1) * CELL);
  const cx = area.x + (area.w - 1) / 2;
  const cy = area.y + (area.h - 1) / 2;
  let best: CellPoint | null = null;
  let bestD = Infinity;
  for (let y = area.y; y < area.y + area.h; y++) {
    for (let x = area.x; x < area.x + area.w; x++) {
      const d = Math.hypot(x - cx, y - cy);
      if (d >= bestD || world.areaOfCell(x, y) !== areaIndex || onTrigger(x, y)) continue;
      if (!canStand(world, x * CELL + CELL / 2, y * CELL + CELL / 2)) continue;
      best = { x, y };
      bestD = d;
    }
  }
  return best;
}
