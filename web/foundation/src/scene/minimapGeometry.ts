// The minimap's arithmetic: its size for the shown storey (fixed width, or
// fitted to a box), the cell a click walks to, and where its dragged
// position may stay.

export const MINIMAP_WIDTH = 200;
const EDGE = 8;

/** CSS height for a map `mapW` cells wide whose shown storey has `rows` rows. */
export const minimapHeight = (mapW: number, rows: number): number =>
  mapW > 0 ? Math.max(1, Math.round((rows * MINIMAP_WIDTH) / mapW)) : 0;

/** The largest size (CSS px) with the map's proportions that fits `areaW` × `areaH`, for a map `mapW` cells wide showing `rows` rows. */
export function fitMinimap(areaW: number, areaH: number, mapW: number, rows: number): { width: number; height: number } {
  if (mapW <= 0 || rows <= 0 || areaW <= 0 || areaH <= 0) return { width: 0, height: 0 };
  const width = Math.floor(Math.min(areaW, (areaH * mapW) / rows));
  return { width, height: Math.floor((width * rows) / mapW) };
}

/** The cell under a click at (x, y) CSS pixels of a canvas `width` × `height` showing rows [top, end). */
export function minimapCell(x: number, y: number, width: number, height: number, mapW: number, top: number, end: number): [number, number] {
  const rows = Math.max(1, end - top);
  const col = Math.floor((x * mapW) / Math.max(1, width));
  const row = top + Math.floor((y * rows) / Math.max(1, height));
  return [Math.min(mapW - 1, Math.max(0, col)), Math.min(end - 1, Math.max(top, row))];
}

/** A dragged position kept 8 px inside the container. */
export function clampMinimap(x: number, y: number, boxW: number, boxH: number, areaW: number, areaH: number): { x: number; y: number } {
  return {
    x: Math.round(Math.min(Math.max(EDGE, areaW - boxW - EDGE), Math.max(EDGE, x))),
    y: Math.round(Math.min(Math.max(EDGE, areaH - boxH - EDGE), Math.max(EDGE, y))),
  };
}

/** The saved position, when it is a readable {x, y}. */
export function savedPosition(value: unknown): { x: number; y: number } | null {
  if (typeof value !== 'object' || value === null) return null;
  const { x, y } = value as { x?: unknown; y?: unknown };
  return typeof x === 'number' && typeof y === 'number' && Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
}

/** The count on an area badge. */
export const badgeText = (count: number): string => (count > 99 ? '99+' : String(count));
