// The model size table and the collision box table. Both live as data files in
// web/world/data so the page and the local service read the very same bytes.
import sizesJson from '../../data/model-sizes.json' with { type: 'json' };
import boxesJson from '../../data/collision-boxes.json' with { type: 'json' };
import type { PixelRect } from './types';

export interface CollisionBox {
  /** Solid rectangle in pixels inside the rotation-0 footprint (back at the top). */
  r: PixelRect;
  /** The box keeps its place whatever the model's rotation. */
  fixed: boolean;
  /** When present, the model is solid only at these rotations. */
  rots: readonly number[] | null;
}

export interface ModelTables {
  /** Footprint in cells at rotation 0, by full model id. */
  sizes: ReadonlyMap<string, readonly [number, number]>;
  /** Collision boxes by base model id (the part before the first "__"). */
  boxes: ReadonlyMap<string, CollisionBox>;
}

const isCount = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v) && v >= 0;

function parseSizes(raw: unknown): Map<string, readonly [number, number]> {
  const models = (raw as { models?: unknown } | null)?.models;
  if (typeof models !== 'object' || models === null) throw new Error('model size table: no models');
  const out = new Map<string, readonly [number, number]>();
  for (const [id, v] of Object.entries(models as Record<string, unknown>)) {
    if (!Array.isArray(v) || v.length !== 2 || !isCount(v[0]) || !isCount(v[1])) {
      throw new Error(`model size table: bad entry ${id}`);
    }
    out.set(id, [v[0], v[1]]);
  }
  return out;
}

function parseBoxes(raw: unknown): Map<string, CollisionBox> {
  const table = raw as { grain?: unknown; boxes?: unknown } | null;
  if (table?.grain !== 4) throw new Error('collision box table: grain must be 4');
  if (typeof table.boxes !== 'object' || table.boxes === null) throw new Error('collision box table: no boxes');
  const out = new Map<string, CollisionBox>();
  for (const [id, v] of Object.entries(table.boxes as Record<string, unknown>)) {
    const e = v as { r?: unknown; fixed?: unknown; rots?: unknown };
    const r = e.r;
    if (!Array.isArray(r) || r.length !== 4 || !r.every(isCount)) {
      throw new Error(`collision box table: bad box ${id}`);
    }
    let rots: number[] | null = null;
    if (e.rots !== undefined) {
      if (!Array.isArray(e.rots) || !e.rots.every((n) => isCount(n) && n < 4)) {
        throw new Error(`collision box table: bad rots ${id}`);
      }
      rots = e.rots as number[];
    }
    out.set(id, { r: [r[0], r[1], r[2], r[3]] as PixelRect, fixed: e.fixed === true, rots });
  }
  return out;
}

/** Builds tables from raw JSON of the two files' shapes (tests pass their own). */
export function makeTables(sizes: unknown, boxes: unknown): ModelTables {
  return { sizes: parseSizes(sizes), boxes: parseBoxes(boxes) };
}

export const MODEL_TABLES = makeTables(sizesJson, boxesJson);

/** The nine colours of the colour variants ("desk__navy"). */
export const MODEL_COLOURS: readonly string[] = sizesJson.colours;

/** The part of a model id before the first "__". */
export function baseModel(model: string): string {
  const i = model.indexOf('__');
  return i < 0 ? model : model.slice(0, i);
}
