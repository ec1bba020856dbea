// Routes for guided walks ("go", following) over the fine grid. A node is a
// foot point on a 4-pixel lattice; it is usable when the body can stand
// there under the shared movement rule (fine grid, thin walls, the person's
// denied areas). Steps go to the 8 neighbours; a diagonal step needs both
// orthogonal neighbours free, so walking it never clips a corner.
import { type AccessRule, canStand, deniedAt, deniedUnder, FINE, type WorldMap } from '@zarn/world';

// Lattice offsets inside a fine cell: with these the 10 × 6 body covers
// 3 × 2 fine cells, the fewest it can.
const OX = 2;
const OY = 3;
// Bounds the work one request can cause on a large map, unless the request
// asks for less.
const MAX_EXPANSIONS = 250_000;
// Ties between nodes of equal estimate go to the one nearer the goal, so an
// open floor is crossed without fanning out; routes stay within 0.1 % of
// the shortest.
const TIE_BREAK = 1 + 1 / 1024;
const SQRT2 = Math.SQRT2;

export interface Point {
  x: number;
  y: number;
}

const nodeX = (c: number): number => c * FINE + OX;
const nodeY = (r: number): number => r * FINE + OY;

class MinHeap {
  private readonly keys: number[] = [];
  private readonly items: number[] = [];

  get size(): number {
    return this.items.length;
  }

  push(item: number, key: number): void {
    const { keys, items } = this;
    let i = items.length;
    items.push(item);
    keys.push(key);
    while (i > 0) {
      const parent = (i - 1) >> 1;
      if ((keys[parent] ?? 0) <= key) break;
      items[i] = items[parent] ?? 0;
      keys[i] = keys[parent] ?? 0;
      i = parent;
    }
    items[i] = item;
    keys[i] = key;
  }

  pop(): number {
    const { keys, items } = this;
    const top = items[0] ?? -1;
    const lastItem = items.pop() ?? 0;
    const lastKey = keys.pop() ?? 0;
    const n = items.length;
    if (n === 0) return top;
    let i = 0;
    for (;;) {
      const l = 2 * i + 1;
      if (l >= n) break;
      const r = l + 1;
      const child = r < n && (keys[r] ?? 0) < (keys[l] ?? 0) ? r : l;
      if ((keys[child] ?? 0) >= lastKey) break;
      items[i] = items[child] ?? 0;
      keys[i] = keys[child] ?? 0;
      i = child;
    }
    items[i] = lastItem;
    keys[i] = lastKey;
    return top;
  }
}

// Search arrays kept per map and reused: a route on a large floor touches
// hundreds of thousands of nodes, and fresh arrays per request would be
// garbage by the megabyte. Entries count only when stamped with the
// current run. `base` caches which nodes are free of walls and furniture
// (the map does not change under a WorldMap); denied areas are checked
// per request.
class RouteScratch {
  readonly base: Uint8Array;
  readonly g: Float64Array;
  readonly parent: Int32Array;
  readonly seen: Uint32Array;
  readonly closed: Uint32Array;
  // Which walkable region each node belongs to (0: not walkable), labelled
  // on first use; a goal in another region is refused without a search.
  private regions: Int32Array | undefined;
  private run = 0;

  constructor(size: number) {
    this.base = new Uint8Array(size);
    this.g = new Float64Array(size);
    this.parent = new Int32Array(size);
    this.seen = new Uint32Array(size);
    this.closed = new Uint32Array(size);
  }

  regionsOf(cols: number, rows: number, isBaseFree: (c: number, r: number) => boolean): Int32Array {
    if (this.regions) return this.regions;
    const regions = new Int32Array(cols * rows);
    const stack: number[] = [];
    let label = 0;
    for (let start = 0; start < regions.length; start++) {
      if (regions[start] !== 0 || !isBaseFree(start % cols, Math.floor(start / cols))) continue;
      label += 1;
      regions[start] = label;
      stack.push(start);
      while (stack.length > 0) {
        const i = stack.pop() ?? 0;
        const c = i % cols;
        const r = (i - c) / cols;
        // A diagonal step needs both orthogonal neighbours free, so the
        // four orthogonal steps connect what any route can.
        for (const [nc, nr] of [
          [c + 1, r],
          [c - 1, r],
          [c, r + 1],
          [c, r - 1],
        ] as const) {
          const j = nr * cols + nc;
          if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || regions[j] !== 0 || !isBaseFree(nc, nr)) continue;
          regions[j] = label;
          stack.push(j);
        }
      }
    }
    this.regions = regions;
    return regions;
  }

  nextRun(): number {
    this.run += 1;
    if (this.run === 0xffffffff) {
      this.seen.fill(0);
      this.closed.fill(0);
      this.run = 1;
    }
    return this.run;
  }
}

const scratches = new WeakMap<WorldMap, RouteScratch>();

function scratchFor(world: WorldMap): RouteScratch {
  let s = scratches.get(world);
  if (!s) {
    s = new RouteScratch(world.fine.cols * world.fine.rows);
    scratches.set(world, s);
  }
  return s;
}

export interface RouteRequest {
  readonly from: Point;
  readonly to: Point;
  // Any node within this many pixels of `to` ends the route.
  readonly reach: number;
  // The walker's denied areas; the ones the body stands in at the start do
  // not block, so a walker can always leave a room that became denied.
  readonly rule?: AccessRule;
  // At most this many nodes are looked at before the search gives up.
  readonly maxExpansions?: number;
}

/**
 * Waypoints from `from` (excluded) to the end of the route, one per change
 * of direction, or null when there is no route. An empty list means the
 * walker is already there.
 */
export function findRoute(world: WorldMap, request: RouteRequest): Point[] | null {
  const { from, to, reach } = request;
  const rule: AccessRule | undefined = request.rule ? { deny: request.rule.deny, area: world.areaAt(from.x, from.y) } : undefined;
  const inside = rule ? deniedUnder(world, from.x, from.y, rule) : undefined;
  if (Math.hypot(to.x - from.x, to.y - from.y) <= reach) return [];
  if (!canStand(world, from.x, from.y, rule, inside)) return null;

  const cols = world.fine.cols;
  const rows = world.fine.rows;
  const scratch = scratchFor(world);
  const run = scratch.nextRun();
  const { base, g, parent, seen, closed } = scratch;
  const denying = rule !== undefined && rule.deny.size > 0;
  const isBaseFree = (c: number, r: number): boolean => {
    const i = r * cols + c;
    let v = base[i] ?? 0;
    if (v === 0) {
      v = canStand(world, nodeX(c), nodeY(r)) ? 1 : 2;
      base[i] = v;
    }
    return v === 1;
  };
  const isFree = (c: number, r: number): boolean => {
    if (c < 0 || r < 0 || c >= cols || r >= rows || !isBaseFree(c, r)) return false;
    return !denying || !deniedAt(world, nodeX(c), nodeY(r), rule, inside);
  };
  const gOf = (i: number): number => (seen[i] === run ? (g[i] ?? Infinity) : Infinity);

  // Start nodes: the lattice points around `from` that a short hop reaches
  // (every corner of the hop's box free, so the hop clips nothing).
  const heap = new MinHeap();
  const goalC = (to.x - OX) / FINE;
  const goalR = (to.y - OY) / FINE;
  const reachNodes = reach / FINE;
  const h = (c: number, r: number): number => {
    const dx = Math.abs(c - goalC);
    const dy = Math.abs(r - goalR);
    return TIE_BREAK * Math.max(0, Math.max(dx, dy) + (SQRT2 - 1) * Math.min(dx, dy) - reachNodes);
  };
  const c0 = Math.floor((from.x - OX) / FINE);
  const r0 = Math.floor((from.y - OY) / FINE);
  const starts: number[] = [];
  for (const [c, r] of [
    [c0, r0],
    [c0 + 1, r0],
    [c0, r0 + 1],
    [c0 + 1, r0 + 1],
  ] as const) {
    if (!isFree(c, r)) continue;
    const nx = nodeX(c);
    const ny = nodeY(r);
    if (!canStand(world, nx, from.y, rule, inside) || !canStand(world, from.x, ny, rule, inside)) continue;
    const i = r * cols + c;
    const cost = Math.hypot(nx - from.x, ny - from.y) / FINE;
    starts.push(i);
    if (cost < gOf(i)) {
      g[i] = cost;
      seen[i] = run;
      parent[i] = -1;
      heap.push(i, cost + h(c, r));
    }
  }

  const regions = scratch.regionsOf(cols, rows, isBaseFree);
  if (!starts.some((start) => goalInRegionOf(regions, cols, rows, start, to, reach))) return null;

  const maxExpansions = request.maxExpansions ?? MAX_EXPANSIONS;
  let expansions = 0;
  let end = -1;
  while (heap.size > 0 && expansions < maxExpansions) {
    const i = heap.pop();
    if (closed[i] === run) continue;
    closed[i] = run;
    expansions++;
    const c = i % cols;
    const r = (i - c) / cols;
    if (Math.hypot(nodeX(c) - to.x, nodeY(r) - to.y) <= reach) {
      end = i;
      break;
    }
    const gi = gOf(i);
    for (let dy = -1; dy <= 1; dy++) {
      for (let dx = -1; dx <= 1; dx++) {
        if (dx === 0 && dy === 0) continue;
        const nc = c + dx;
        const nr = r + dy;
        if (!isFree(nc, nr)) continue;
        if (dx !== 0 && dy !== 0 && (!isFree(c + dx, r) || !isFree(c, r + dy))) continue;
        const j = nr * cols + nc;
        if (closed[j] === run) continue;
        const cost = gi + (dx !== 0 && dy !== 0 ? SQRT2 : 1);
        if (cost < gOf(j)) {
          g[j] = cost;
          seen[j] = run;
          parent[j] = i;
          heap.push(j, cost + h(nc, nr));
        }
      }
    }
  }
  if (end < 0) return null;

  const nodes: Point[] = [];
  for (let i = end; i >= 0; i = parent[i] ?? -1) {
    const c = i % cols;
    nodes.push({ x: nodeX(c), y: nodeY((i - c) / cols) });
  }
  nodes.reverse();
  // Keep the turning points only. The hop onto the lattice stays a leg of
  // its own: merged with the next leg it would cut a corner nobody checked.
  const out: Point[] = [];
  let prev = from;
  let lastDir = '';
  for (let k = 0; k < nodes.length; k++) {
    const node = nodes[k];
    if (!node) continue;
    const ddx = node.x - prev.x;
    const ddy = node.y - prev.y;
    if (ddx === 0 && ddy === 0) {
      prev = node;
      continue;
    }
    const d = k === 0 ? 'hop' : `${Math.sign(ddx)},${Math.sign(ddy)}`;
    if (d === lastDir) out[out.length - 1] = node;
    else out.push(node);
    lastDir = d;
    prev = node;
  }
  return out;
}

/** Whether a node within `reach` of `to` lies in the region of node `start`. */
function goalInRegionOf(regions: Int32Array, cols: number, rows: number, start: number, to: Point, reach: number): boolean {
  const region = regions[start] ?? 0;
  const c0 = Math.floor((to.x - OX - reach) / FINE);
  const c1 = Math.ceil((to.x - OX + reach) / FINE);
  const r0 = Math.floor((to.y - OY - reach) / FINE);
  const r1 = Math.ceil((to.y - OY + reach) / FINE);
  for (let r = Math.max(0, r0); r <= Math.min(rows - 1, r1); r++) {
    for (let c = Math.max(0, c0); c <= Math.min(cols - 1, c1); c++) {
      if (regions[r * cols + c] === region && Math.hypot(nodeX(c) - to.x, nodeY(r) - to.y) <= reach) return true;
    }
  }
  return false;
}

/**
 * The free foot point nearest to (x, y) within `radius` pixels, searching
 * the lattice ring by ring; null when there is none.
 */
export function nearestStandable(world: WorldMap, x: number, y: number, radius: number, rule?: AccessRule): Point | null {
  if (canStand(world, x, y, rule)) return { x, y };
  const c0 = Math.round((x - OX) / FINE);
  const r0 = Math.round((y - OY) / FINE);
  const rings = Math.ceil(radius / FINE);
  let best: Point | null = null;
  let bestD = Infinity;
  for (let ring = 0; ring <= rings; ring++) {
    for (let r = r0 - ring; r <= r0 + ring; r++) {
      for (let c = c0 - ring; c <= c0 + ring; c++) {
        if (Math.max(Math.abs(c - c0), Math.abs(r - r0)) !== ring) continue;
        const px = nodeX(c);
        const py = nodeY(r);
        const d = Math.hypot(px - x, py - y);
        if (d > radius || d >= bestD) continue;
        if (canStand(world, px, py, rule)) {
          best = { x: px, y: py };
          bestD = d;
        }
      }
    }
    // A later ring is at least (ring) cells away; stop once nothing nearer can come.
    if (bestD <= ring * FINE) break;
  }
  return best;
}
