// Blocking grids derived from a map: the cell grid (`solid`), the sub-cell
// boxes, the 4-pixel fine grid and the thin walls on grid lines.
import { footprint, solidRect, stairsRails } from './props';
import { MODEL_TABLES, type ModelTables } from './tables';
import { CELL, type MapRecord, type PixelRect, type WallEdges } from './types';

export const FINE = 4;
const FINE_PER_CELL = CELL / FINE;

export interface SolidDerivation {
  /** One byte per cell, 1 blocks. */
  cells: Uint8Array;
  /** Sub-cell blocking rectangles in world pixels. */
  boxes: PixelRect[];
}

/** Derives the blocking cells and boxes from walls and props. */
export function deriveSolidGrid(map: MapRecord, tables: ModelTables = MODEL_TABLES): SolidDerivation {
  const { w, h } = map;
  const cells = new Uint8Array(w * h).fill(1);
  for (let y = 0; y < h; y++) {
    const row = map.walls[y] ?? '';
    for (let x = 0; x < w && x < row.length; x++) {
      if (row.charCodeAt(x) === 46 /* . */) cells[y * w + x] = 0;
    }
  }
  const boxes: PixelRect[] = [];
  for (const p of map.props) {
    for (const rail of stairsRails(p, tables)) boxes.push(rail);
    const r = solidRect(p, tables);
    if (!r) continue;
    const [fw, fh] = footprint(p, tables);
    const whole = r[0] === p.x * CELL && r[1] === p.y * CELL && r[2] === fw * CELL && r[3] === fh * CELL;
    if (!whole) {
      // Also covers props shifted by dx/dy: their footprint no longer sits on
      // cell lines, so only the fine grid can block them exactly.
      boxes.push(r);
      continue;
    }
    for (let y = Math.max(0, p.y); y < Math.min(h, p.y + fh); y++) {
      for (let x = Math.max(0, p.x); x < Math.min(w, p.x + fw); x++) cells[y * w + x] = 1;
    }
  }
  return { cells, boxes };
}

/** `deriveSolidGrid` in the map record's own form; fills `solid` and `boxes`. */
export function deriveSolid(map: MapRecord, tables: ModelTables = MODEL_TABLES): string[] {
  const { cells, boxes } = deriveSolidGrid(map, tables);
  const rows: string[] = [];
  for (let y = 0; y < map.h; y++) {
    let s = '';
    for (let x = 0; x < map.w; x++) s += cells[y * map.w + x] === 1 ? '1' : '0';
    rows.push(s);
  }
  map.solid = rows;
  map.boxes = boxes;
  return rows;
}

export interface FineGrid {
  /** Columns and rows of 4-pixel cells. */
  cols: number;
  rows: number;
  /** One byte per fine cell, 1 blocks. */
  cells: Uint8Array;
}

export function buildFineGrid(w: number, h: number, solid: Uint8Array, boxes: readonly PixelRect[]): FineGrid {
  const cols = w * FINE_PER_CELL;
  const rows = h * FINE_PER_CELL;
  const cells = new Uint8Array(cols * rows);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      if (solid[y * w + x] !== 1) continue;
      for (let j = 0; j < FINE_PER_CELL; j++) {
        const base = (y * FINE_PER_CELL + j) * cols + x * FINE_PER_CELL;
        cells.fill(1, base, base + FINE_PER_CELL);
      }
    }
  }
  for (const [bx, by, bw, bh] of boxes) {
    const c0 = Math.max(0, Math.floor(bx / FINE));
    const c1 = Math.min(cols - 1, Math.ceil((bx + bw) / FINE) - 1);
    const r0 = Math.max(0, Math.floor(by / FINE));
    const r1 = Math.min(rows - 1, Math.ceil((by + bh) / FINE) - 1);
    for (let r = r0; r <= r1; r++) {
      if (c1 >= c0) cells.fill(1, r * cols + c0, r * cols + c1 + 1);
    }
  }
  return { cols, rows, cells };
}

/** Thin walls as bytes: `h` is (h+1) × w, `v` is h × (w+1). */
export interface EdgeGrid {
  w: number;
  h: number;
  hs: Uint8Array;
  vs: Uint8Array;
}

export function parseWallEdges(w: number, h: number, edges: WallEdges | undefined): EdgeGrid | null {
  if (!edges) return null;
  const hs = new Uint8Array((h + 1) * w);
  const vs = new Uint8Array(h * (w + 1));
  for (let y = 0; y <= h; y++) {
    const s = edges.h[y] ?? '';
    for (let x = 0; x < w && x < s.length; x++) if (s.charCodeAt(x) === 35 /* # */) hs[y * w + x] = 1;
  }
  for (let y = 0; y < h; y++) {
    const s = edges.v[y] ?? '';
    for (let x = 0; x <= w && x < s.length; x++) if (s.charCodeAt(x) === 35) vs[y * (w + 1) + x] = 1;
  }
  return { w, h, hs, vs };
}

/**
 * Whether a thin wall crosses the rectangle (x±hw, y±hh). A wall lying exactly
 * on the rectangle's edge does not count, so a body can stand flush with it.
 */
export function wallEdgeBlocks(edges: EdgeGrid | null, x: number, y: number, hw: number, hh: number): boolean {
  if (!edges) return false;
  const x0 = x - hw;
  const x1 = x + hw;
  const y0 = y - hh;
  const y1 = y + hh;
  // Grid rows/columns whose span overlaps the open interval.
  const rowA = Math.max(0, Math.floor(y0 / CELL));
  const rowB = Math.min(edges.h - 1, Math.ceil(y1 / CELL) - 1);
  const colA = Math.max(0, Math.floor(x0 / CELL));
  const colB = Math.min(edges.w - 1, Math.ceil(x1 / CELL) - 1);
  // Vertical lines strictly inside (x0, x1).
  for (let col = Math.max(0, Math.floor(x0 / CELL) + 1); col <= edges.w && col * CELL < x1; col++) {
    for (let row = rowA; row <= rowB; row++) if (edges.vs[row * (edges.w + 1) + col] === 1) return true;
  }
  for (let row = Math.max(0, Math.floor(y0 / CELL) + 1); row <= edges.h && row * CELL < y1; row++) {
    for (let col = colA; col <= colB; col++) if (edges.hs[row * edges.w + col] === 1) return true;
  }
  return false;
}
