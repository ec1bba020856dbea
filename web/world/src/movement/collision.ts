// The one movement rule, shared by the page's prediction and the local
// service's authoritative movement: a 10 × 6 body around the foot point,
// advanced in steps of at most 4 pixels over the fine grid.
import { FINE, wallEdgeBlocks } from '../map/grid';
import { CELL } from '../map/types';
import type { WorldMap } from '../map/world';

export const BODY_HW = 5;
export const BODY_HH = 3;
export const MAX_STEP = 4;
export const DIAGONAL = 0.70710678;
const EPS = 0.001;

/**
 * The member's access: areas they may not enter, and the area under their
 * feet (kept current by `moveBody` after each step).
 */
export interface AccessRule {
  deny: ReadonlySet<number>;
  area: number;
}

/** How much of a denied area the body covers, in square pixels. */
export interface DeniedOverlap {
  readonly area: number;
  readonly overlap: number;
}

/** The denied areas the body at (x, y) overlaps, with how much of each it covers. */
export function deniedUnder(world: WorldMap, x: number, y: number, rule: AccessRule): DeniedOverlap[] {
  const out: { area: number; overlap: number }[] = [];
  if (rule.deny.size === 0) return out;
  const left = x - BODY_HW;
  const right = x + BODY_HW;
  const top = y - BODY_HH;
  const bottom = y + BODY_HH;
  const c1 = Math.floor((right - EPS) / CELL);
  const r1 = Math.floor((bottom - EPS) / CELL);
  for (let r = Math.floor(top / CELL); r <= r1; r++) {
    for (let c = Math.floor(left / CELL); c <= c1; c++) {
      const area = world.areaOfCell(c, r);
      if (area < 0 || !rule.deny.has(area)) continue;
      const covered =
        (Math.min(right, (c + 1) * CELL) - Math.max(left, c * CELL)) * (Math.min(bottom, (r + 1) * CELL) - Math.max(top, r * CELL));
      const held = out.find((o) => o.area === area);
      if (held) held.overlap += covered;
      else out.push({ area, overlap: covered });
    }
  }
  return out;
}

/**
 * Whether the body at (x, y) goes into a denied area other than the one under
 * the feet: covers more of it than in `inside` (what the body covered before
 * the step). Counting the whole body, not only the feet, is what lets a
 * member who stood in a room when it became denied walk all the way out:
 * half-way through the door their feet are outside while the body still
 * overlaps it. Only ever covering less of it is what keeps someone whose body
 * grazes the doorway from walking in.
 */
export function deniedAt(world: WorldMap, x: number, y: number, rule: AccessRule, inside: readonly DeniedOverlap[] = []): boolean {
  if (rule.deny.size === 0) return false;
  return deniedUnder(world, x, y, rule).some(
    ({ area, overlap }) => area !== rule.area && overlap > (inside.find((o) => o.area === area)?.overlap ?? 0) + EPS,
  );
}

export function canStand(world: WorldMap, x: number, y: number, rule?: AccessRule, inside?: readonly DeniedOverlap[]): boolean {
  const c0 = Math.floor((x - BODY_HW) / FINE);
  const c1 = Math.floor((x + BODY_HW - EPS) / FINE);
  const r0 = Math.floor((y - BODY_HH) / FINE);
  const r1 = Math.floor((y + BODY_HH - EPS) / FINE);
  for (let r = r0; r <= r1; r++) {
    for (let c = c0; c <= c1; c++) if (world.fineBlocked(c, r)) return false;
  }
  if (wallEdgeBlocks(world.edges, x, y, BODY_HW, BODY_HH)) return false;
  return !rule || !deniedAt(world, x, y, rule, inside);
}

/**
 * Moves the body `distance` pixels along direction (dx, dy) (each -1, 0, 1).
 * Each step tries x first, then y, so a diagonal walk into a wall slides
 * along it; a blocked step still closes up to the 4-pixel line before the
 * obstacle. With a rule, `rule.area` follows the body after every step.
 */
export function moveBody(
  world: WorldMap,
  x: number,
  y: number,
  dx: number,
  dy: number,
  distance: number,
  rule?: AccessRule,
): [number, number] {
  if (distance <= 0 || (dx === 0 && dy === 0)) return [x, y];
  let ux = dx;
  let uy = dy;
  if (dx !== 0 && dy !== 0) {
    ux *= DIAGONAL;
    uy *= DIAGONAL;
  }
  const n = Math.max(1, Math.ceil(distance / MAX_STEP));
  const step = distance / n;
  for (let i = 0; i < n; i++) {
    const inside = rule ? deniedUnder(world, x, y, rule) : undefined;
    if (ux !== 0) {
      const nx = x + ux * step;
      if (canStand(world, nx, y, rule, inside)) {
        x = nx;
      } else {
        const flush =
          ux > 0 ? Math.floor((nx + BODY_HW - EPS) / FINE) * FINE - BODY_HW : (Math.floor((nx - BODY_HW) / FINE) + 1) * FINE + BODY_HW;
        if ((ux > 0 ? flush > x : flush < x) && canStand(world, flush, y, rule, inside)) x = flush;
      }
    }
    if (uy !== 0) {
      const ny = y + uy * step;
      if (canStand(world, x, ny, rule, inside)) {
        y = ny;
      } else {
        const flush =
          uy > 0 ? Math.floor((ny + BODY_HH - EPS) / FINE) * FINE - BODY_HH : (Math.floor((ny - BODY_HH) / FINE) + 1) * FINE + BODY_HH;
        if ((uy > 0 ? flush > y : flush < y) && canStand(world, x, flush, rule, inside)) y = flush;
      }
    }
    if (rule) rule.area = world.areaAt(x, y);
  }
  return [x, y];
}
