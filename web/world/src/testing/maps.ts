// Small maps for tests, drawn as text.
import type { AreaRecord, MapRecord, PropRecord, WallEdges } from '../map/types';

export interface MapParts {
  props?: PropRecord[];
  areas?: AreaRecord[];
  wallEdges?: WallEdges;
  floors?: MapRecord['floors'];
}

/** A map whose `walls` are the given rows (all of one width). */
export function mapFrom(walls: string[], parts: MapParts = {}): MapRecord {
  return {
    w: walls[0]?.length ?? 0,
    h: walls.length,
    walls,
    props: parts.props ?? [],
    areas: parts.areas ?? [],
    spawn: { x: 0, y: 0 },
    ...(parts.wallEdges ? { wallEdges: parts.wallEdges } : {}),
    ...(parts.floors ? { floors: parts.floors } : {}),
  };
}

/** An open floor of w × h cells. */
export const openMap = (w: number, h: number, parts: MapParts = {}): MapRecord =>
  mapFrom(
    Array.from({ length: h }, () => '.'.repeat(w)),
    parts,
  );

/** Thin walls with no segments, to be drawn into. */
export function blankEdges(w: number, h: number): WallEdges {
  return {
    h: Array.from({ length: h + 1 }, () => '.'.repeat(w)),
    v: Array.from({ length: h }, () => '.'.repeat(w + 1)),
  };
}

/** Sets one segment: character x of string y of `h` or `v`. */
export function setEdge(edges: WallEdges, axis: 'h' | 'v', x: number, y: number): void {
  const rows = edges[axis];
  const row = rows[y] ?? '';
  rows[y] = row.slice(0, x) + '#' + row.slice(x + 1);
}

export function room(id: string, x: number, y: number, w: number, h: number, extra: Partial<AreaRecord> = {}): AreaRecord {
  return { id, name: id, kind: 'room', x, y, w, h, ...extra };
}
