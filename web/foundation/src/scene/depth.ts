// Depth keys of the entity layer (larger is drawn in front) and the low
// cover: per cell, the largest key of a low piece (a rug, a low table) whose
// bounds touch it, so a person standing on it is drawn in front of it.
import { CELL } from './camera';

/** The editor's ghost is in front of everything. */
export const GHOST_DEPTH = 1_000_000;

export class LowCover {
  private readonly keys: Float64Array;

  constructor(
    readonly w: number,
    readonly h: number,
  ) {
    this.keys = new Float64Array(Math.max(0, w * h)).fill(-Infinity);
  }

  /** A low piece at world rectangle (x, y, width, height) with this depth key. */
  cover(x: number, y: number, width: number, height: number, depth: number): void {
    const c0 = Math.max(0, Math.floor(x / CELL));
    const r0 = Math.max(0, Math.floor(y / CELL));
    const c1 = Math.min(this.w - 1, Math.ceil((x + width) / CELL) - 1);
    const r1 = Math.min(this.h - 1, Math.ceil((y + height) / CELL) - 1);
    for (let r = r0; r <= r1; r++)
      for (let c = c0; c <= c1; c++) {
        const i = r * this.w + c;
        if ((this.keys[i] ?? -Infinity) < depth) this.keys[i] = depth;
      }
  }

  /** The cover of the cell at a world point; -Infinity for none. */
  at(wx: number, wy: number): number {
    const c = Math.floor(wx / CELL);
    const r = Math.floor(wy / CELL);
    if (c < 0 || r < 0 || c >= this.w || r >= this.h) return -Infinity;
    return this.keys[r * this.w + c] ?? -Infinity;
  }
}

export interface SeatDepth {
  /** The seat's own depth key. */
  readonly depth: number;
  /** A couch seat: a person next to it takes the larger of the two keys. */
  readonly couch: boolean;
}

/** A person's depth key: seated, the seat's key; standing, the foot y raised over low cover. */
export function personDepth(footX: number, footY: number, cover: LowCover | null, seat: SeatDepth | null): number {
  if (seat && !seat.couch) return seat.depth;
  let key = footY;
  const low = cover?.at(footX, footY) ?? -Infinity;
  if (low > key) key = low + 0.25;
  if (seat?.couch) key = Math.max(key, seat.depth);
  return key;
}

/** What `orderByDepth` needs of a layer: its children and the renderer's pending re-sort. */
export interface DepthLayer<C extends { zIndex: number }> {
  readonly children: readonly C[];
  readonly sortDirty: boolean;
}

/**
 * Hands the children's depth keys to the renderer only when the drawing
 * order changes. The renderer re-sorts a layer and rebuilds its draw list
 * whenever any child's key changes, and people walking change their keys
 * every frame without changing who stands in front of whom most of the time.
 * `pending` holds the keys that changed since they were last handed over;
 * children without one keep theirs. Returns whether keys were handed over.
 */
export function orderByDepth<C extends { zIndex: number }>(layer: DepthLayer<C>, pending: Map<C, number>): boolean {
  if (pending.size === 0) return false;
  const keyOf = (child: C): number => pending.get(child) ?? child.zIndex;
  let inOrder = !layer.sortDirty;
  let last = -Infinity;
  for (const child of layer.children) {
    if (!inOrder) break;
    const key = keyOf(child);
    inOrder = key >= last;
    last = key;
  }
  if (inOrder) return false;
  for (const [child, key] of pending) child.zIndex = key;
  pending.clear();
  return true;
}
