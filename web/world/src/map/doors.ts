// Doorways of rooms: short gaps in their thin walls or in their block walls.
import type { EdgeGrid } from './grid';
import { CELL, type MapRecord, type PixelRect } from './types';

/** A gap longer than this is an opening, not a door. */
const MAX_DOOR = 3;

export interface DoorRun {
  /** 'h' runs along a row, 'v' along a column. */
  axis: 'h' | 'v';
  rect: PixelRect;
  room: number;
  /** 1 open, 0 closed; animated by the renderer. */
  open: number;
}

/** Runs of `false` in `blocked` of length 1..MAX_DOOR, as [start, length]. */
function shortGaps(blocked: readonly boolean[]): [number, number][] {
  const out: [number, number][] = [];
  let start = -1;
  for (let i = 0; i <= blocked.length; i++) {
    const wall = i === blocked.length || blocked[i] === true;
    if (!wall && start < 0) start = i;
    if (wall && start >= 0) {
      if (i - start <= MAX_DOOR) out.push([start, i - start]);
      start = -1;
    }
  }
  return out;
}

export function doorRuns(map: Pick<MapRecord, 'w' | 'h' | 'walls' | 'areas'>, edges: EdgeGrid | null): DoorRun[] {
  const runs: DoorRun[] = [];
  const seen = new Set<string>();
  const add = (key: string, axis: 'h' | 'v', rect: PixelRect, room: number): void => {
    if (seen.has(key)) return;
    seen.add(key);
    runs.push({ axis, rect, room, open: 1 });
  };
  const isWall = (x: number, y: number): boolean => map.walls[y]?.[x] === '#';
  const inMap = (x: number, y: number): boolean => x >= 0 && y >= 0 && x < map.w && y < map.h;

  map.areas.forEach((a, room) => {
    if (a.kind !== 'room') return;
    const cols = Array.from({ length: a.w }, (_, i) => a.x + i);
    const rows = Array.from({ length: a.h }, (_, i) => a.y + i);

    if (edges) {
      const hSeg = (x: number, line: number): boolean =>
        x >= 0 && x < edges.w && line >= 0 && line <= edges.h && edges.hs[line * edges.w + x] === 1;
      const vSeg = (line: number, y: number): boolean =>
        y >= 0 && y < edges.h && line >= 0 && line <= edges.w && edges.vs[y * (edges.w + 1) + line] === 1;
      for (const line of [a.y, a.y + a.h]) {
        const segs = cols.map((x) => hSeg(x, line));
        if (!segs.includes(true)) continue;
        for (const [s, n] of shortGaps(segs)) {
          const c = a.x + s;
          add(`eh:${c}:${line}`, 'h', [c * CELL, (line - 1) * CELL, n * CELL, CELL], room);
        }
      }
      for (const line of [a.x, a.x + a.w]) {
        const segs = rows.map((y) => vSeg(line, y));
        if (!segs.includes(true)) continue;
        for (const [s, n] of shortGaps(segs)) {
          const r = a.y + s;
          add(`ev:${line}:${r}`, 'v', [line * CELL - CELL / 2, r * CELL, CELL, n * CELL], room);
        }
      }
    }

    // Block walls: the lines around the room, and its own border lines when
    // the wall was drawn inside the room's rectangle. Only cells inside the map take part; the room's span clipped to the map
    // is still one unbroken line.
    const scanRow = (y: number): void => {
      const xs = cols.filter((x) => inMap(x, y));
      for (const [s, n] of shortGaps(xs.map((x) => isWall(x, y)))) {
        const x = xs[s] ?? 0;
        add(`bh:${x}:${y}`, 'h', [x * CELL, y * CELL, n * CELL, CELL], room);
      }
    };
    const scanCol = (x: number): void => {
      const ys = rows.filter((y) => inMap(x, y));
      for (const [s, n] of shortGaps(ys.map((y) => isWall(x, y)))) {
        const y = ys[s] ?? 0;
        add(`bv:${x}:${y}`, 'v', [x * CELL, y * CELL, CELL, n * CELL], room);
      }
    };
    const rowHasWall = (y: number): boolean => cols.some((x) => isWall(x, y));
    const colHasWall = (x: number): boolean => rows.some((y) => isWall(x, y));

    // A line without any wall cell is open floor, not a wall with gaps;
    // scanning it would put doors on every open side shorter than 4 cells.
    if (rowHasWall(a.y - 1)) scanRow(a.y - 1);
    if (rowHasWall(a.y + a.h)) scanRow(a.y + a.h);
    if (colHasWall(a.x - 1)) scanCol(a.x - 1);
    if (colHasWall(a.x + a.w)) scanCol(a.x + a.w);
    if (rowHasWall(a.y)) scanRow(a.y);
    if (a.h > 1 && rowHasWall(a.y + a.h - 1)) scanRow(a.y + a.h - 1);
    if (colHasWall(a.x)) scanCol(a.x);
    if (a.w > 1 && colHasWall(a.x + a.w - 1)) scanCol(a.x + a.w - 1);
  });
  return runs;
}
