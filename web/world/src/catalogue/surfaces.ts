// Tabletops and the small items standing on them: where a surface lies, where
// an item stands and in which order items and their tables are drawn.
import { footprint, propModel } from '../map/props';
import { MODEL_TABLES, type ModelTables } from '../map/tables';
import { CELL, type MapRecord, type PropRecord } from '../map/types';
import type { Catalogue } from './catalogue';
import { facingOfRot } from './pack';
import type { Rect } from './placement';

export interface Surface {
  readonly rect: Rect;
  readonly depth: number;
}

const SURFACE_KINDS = new Set(['desk', 'table', 'reception_desk']);

/** The tabletop of a prop in world pixels with its depth key, or null. */
export function surfaceRect(p: PropRecord, catalogue: Catalogue, tables: ModelTables = MODEL_TABLES): Surface | null {
  if (p.t === 'item' || p.t === 'rug') return null;
  const model = propModel(p);
  if (model === null) return null;
  const record = catalogue.record(model, facingOfRot(p.rot));
  if (!record) return null;
  if (!record.top && !SURFACE_KINDS.has(p.t)) return null;
  const [fw, fh] = footprint(p, tables);
  const [x0, y0, x1] = record.floor;
  if (x1 - x0 <= 0) return null;
  const s = (fw * CELL) / (x1 - x0);
  const px = p.x * CELL + (p.dx ?? 0) - x0 * s;
  const py = p.y * CELL + (p.dy ?? 0) - y0 * s;
  const t = record.top;
  const rect: Rect = t
    ? [px + t[0] * s, py + t[1] * s, (t[2] - t[0]) * s, (t[3] - t[1]) * s]
    : [px, py, record.rect[2] * s, (record.rect[3] * s) / 2];
  return { rect, depth: (p.y + fh) * CELL + (p.dy ?? 0) };
}

/** Where an item stands: the cell's x centre and 13 pixels down unless it says otherwise. */
export function itemPosition(p: PropRecord): [number, number] {
  return [p.x * CELL + (p.dx ?? 8), p.y * CELL + (p.dy ?? 13)];
}

const inside = (r: Rect, x: number, y: number): boolean => x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];

/** Index of the surface containing a point, the highest depth key winning; -1 for none. */
export function surfaceUnder(
  map: MapRecord,
  x: number,
  y: number,
  skip: number,
  catalogue: Catalogue,
  tables: ModelTables = MODEL_TABLES,
): number {
  let best = -1;
  let bestDepth = -Infinity;
  map.props.forEach((p, i) => {
    if (i === skip) return;
    const s = surfaceRect(p, catalogue, tables);
    if (s && inside(s.rect, x, y) && s.depth >= bestDepth) {
      best = i;
      bestDepth = s.depth;
    }
  });
  return best;
}

/** Items stand in front of their table and keep their front-to-back order on it. */
export function itemDepth(map: MapRecord, index: number, catalogue: Catalogue, tables: ModelTables = MODEL_TABLES): number {
  const p = map.props[index];
  if (!p) return 0;
  const [x, y] = itemPosition(p);
  const under = surfaceUnder(map, x, y, index, catalogue, tables);
  const table = under < 0 ? undefined : map.props[under];
  const s = table ? surfaceRect(table, catalogue, tables) : null;
  if (!s) return y;
  return s.depth + 0.5 + (0.4 * (y - s.rect[1])) / (s.rect[3] + 1);
}
