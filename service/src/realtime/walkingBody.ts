// A walking person's authoritative position. Direction input moves the body with the
// page's own rule (moveBody from @zarn/world), so the page's prediction and
// the service agree; guided walks follow a route leg by leg.
import type { Facing, Step } from '@zarn/contract';
import { type AccessRule, canStand, deniedUnder, DIAGONAL, facingOf, moveBody, packMoveBits, type WorldMap } from '@zarn/world';
import type { Point } from './pathfinding';

/** Walking speed in pixels per second and the run factor, sent in hello `cfg`. */
export const SPEED = 80;
export const RUN = 2;
// The page repeats its input every 400 ms while a key is held. A body whose
// page went quiet for this long stops instead of walking on forever.
export const INPUT_STALE_MS = 1500;
// One advance never covers more than this (a stalled event loop).
const MAX_DT_S = 1;
const EPS = 1e-6;

export interface AdvanceResult {
  moved: boolean;
  // Direction or running changed (the `w` flags and, while guided, `self`).
  turned: boolean;
  // A guided walk ended this advance (arrived or blocked).
  arrived: boolean;
  // Time passed but the body, meaning to move, could not.
  stuck: boolean;
}

const sign = (v: number): Step => (v > EPS ? 1 : v < -EPS ? -1 : 0);

export class WalkingBody {
  dx: Step = 0;
  dy: Step = 0;
  facing: Facing = 0;
  run = false;
  readonly rule: AccessRule & { deny: Set<number> } = { deny: new Set(), area: -1 };
  private last: number;
  private inputAt: number;
  private route: Point[] | null = null;

  constructor(
    public x: number,
    public y: number,
    now: number,
  ) {
    this.last = now;
    this.inputAt = now;
  }

  get moving(): boolean {
    return this.dx !== 0 || this.dy !== 0;
  }

  get guided(): boolean {
    return this.route !== null;
  }

  get bits(): number {
    return packMoveBits(this.facing, this.dx, this.dy, this.run);
  }

  /** A jump (spawn, teleport): stops and forgets any route. */
  place(world: WorldMap, x: number, y: number, now: number): void {
    this.x = x;
    this.y = y;
    this.halt();
    this.last = now;
    this.inputAt = now;
    this.rule.area = world.areaAt(x, y);
  }

  /** Direction input from the page; the caller advanced the body to `now` first. */
  steer(dx: Step, dy: Step, run: boolean, now: number): void {
    this.route = null;
    this.dx = dx;
    this.dy = dy;
    this.run = run;
    this.facing = facingOf(dx, dy, this.facing);
    this.inputAt = now;
    this.last = now;
  }

  /** Starts a guided walk along `route` (waypoints); the caller advanced the body first. */
  guide(route: Point[], now: number): void {
    this.route = route;
    this.last = now;
    this.inputAt = now;
  }

  /** Ends a guided walk where the body stands. */
  stopGuide(): void {
    if (this.route) this.halt();
  }

  /** Stands still where the body is: no direction, no route. */
  halt(): void {
    this.route = null;
    this.dx = 0;
    this.dy = 0;
  }

  /** Running changed while guided (the page re-sends its direction with the new flag). */
  setRun(run: boolean): void {
    this.run = run;
  }

  advance(world: WorldMap, now: number): AdvanceResult {
    const result: AdvanceResult = { moved: false, turned: false, arrived: false, stuck: false };
    const from = this.last;
    this.last = now;
    if (this.route) {
      const dt = Math.min(MAX_DT_S, Math.max(0, (now - from) / 1000));
      if (dt > 0) this.walkRoute(world, SPEED * (this.run ? RUN : 1) * dt, result);
      return result;
    }
    if (!this.moving) return result;
    const until = Math.min(now, this.inputAt + INPUT_STALE_MS);
    const dt = Math.min(MAX_DT_S, Math.max(0, (until - from) / 1000));
    if (dt > 0) {
      const [x, y] = moveBody(world, this.x, this.y, this.dx, this.dy, SPEED * (this.run ? RUN : 1) * dt, this.rule);
      result.moved = x !== this.x || y !== this.y;
      result.stuck = !result.moved;
      this.x = x;
      this.y = y;
    }
    if (now >= this.inputAt + INPUT_STALE_MS) {
      this.dx = 0;
      this.dy = 0;
      result.turned = true;
    }
    return result;
  }

  private walkRoute(world: WorldMap, distance: number, result: AdvanceResult): void {
    const route = this.route ?? [];
    let budget = distance;
    while (budget > EPS && route.length > 0) {
      const wp = route[0];
      if (!wp) break;
      const ex = wp.x - this.x;
      const ey = wp.y - this.y;
      const sx = sign(ex);
      const sy = sign(ey);
      if (sx === 0 && sy === 0) {
        // Reached up to rounding: stand exactly on the waypoint, or the
        // drift adds up leg after leg until a body edge touches a wall.
        this.x = wp.x;
        this.y = wp.y;
        route.shift();
        continue;
      }
      // A leg that is neither straight nor diagonal (the hop onto the
      // route's lattice) goes diagonally first, then straight.
      let endX = wp.x;
      let endY = wp.y;
      let need: number;
      if (sx !== 0 && sy !== 0) {
        const leg = Math.min(Math.abs(ex), Math.abs(ey));
        endX = this.x + sx * leg;
        endY = this.y + sy * leg;
        need = leg / DIAGONAL;
      } else {
        need = Math.abs(ex) + Math.abs(ey);
      }
      if (sx !== this.dx || sy !== this.dy) {
        this.dx = sx;
        this.dy = sy;
        this.facing = facingOf(sx, sy, this.facing);
        result.turned = true;
      }
      const f = budget >= need ? 1 : budget / need;
      budget -= need * f;
      const nx = f === 1 ? endX : this.x + (endX - this.x) * f;
      const ny = f === 1 ? endY : this.y + (endY - this.y) * f;
      // The route was free when it was found; a room locked since then
      // ends the walk at its door.
      if (!canStand(world, nx, ny, this.rule, deniedUnder(world, this.x, this.y, this.rule))) {
        route.length = 0;
        break;
      }
      this.x = nx;
      this.y = ny;
      this.rule.area = world.areaAt(nx, ny);
      result.moved = true;
    }
    if (route.length === 0) {
      this.route = null;
      if (this.moving) result.turned = true;
      this.dx = 0;
      this.dy = 0;
      result.arrived = true;
    }
  }
}
