// Helpers for the map builder: snapping props and the record it saves.
import { CELL, type MapRecord, type PropKind, type PropRecord, type SavedMap } from './types';

const COARSE_SNAP: ReadonlySet<PropKind> = new Set<PropKind>(['item', 'stairs', 'gate', 'portal', 'spotlight']);

/** The prop placed at pixel position (px, py): 8-pixel steps, 16 for the coarse kinds. */
export function snapProp<P extends PropRecord>(prop: P, px: number, py: number): P {
  const step = COARSE_SNAP.has(prop.t) ? 16 : 8;
  const sx = Math.max(0, Math.round(px / step) * step);
  const sy = Math.max(0, Math.round(py / step) * step);
  const out: P = { ...prop, x: Math.floor(sx / CELL), y: Math.floor(sy / CELL) };
  delete out.dx;
  delete out.dy;
  if (sx % CELL !== 0) out.dx = sx % CELL;
  if (sy % CELL !== 0) out.dy = sy % CELL;
  return out;
}

/** Exactly the fields the service stores; derived grids and `tile` stay behind. */
export function serializeMap(map: MapRecord): SavedMap {
  const out: SavedMap = { w: map.w, h: map.h, walls: map.walls, props: map.props, areas: map.areas, spawn: map.spawn };
  // Absent optional fields stay absent rather than becoming explicit undefined.
  if (map.version !== undefined) out.version = map.version;
  if (map.theme !== undefined) out.theme = map.theme;
  if (map.wallEdges !== undefined) out.wallEdges = map.wallEdges;
  if (map.floors !== undefined) out.floors = map.floors;
  return out;
}
