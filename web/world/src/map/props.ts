// Geometry of one placed prop: footprint, pixel origin, solid rectangle and
// the rails around stairs.
import { baseModel, MODEL_TABLES, type ModelTables } from './tables';
import { CELL, type PixelRect, type PropKind, type PropRecord } from './types';

interface KindInfo {
  w: number;
  h: number;
  solid: boolean;
  /** Catalogue model drawn for a prop without `model`. */
  model: string | null;
}

export const PROP_KINDS: Readonly<Record<PropKind, KindInfo>> = {
  desk: { w: 2, h: 1, solid: true, model: 'desk' },
  chair: { w: 1, h: 1, solid: false, model: 'office_chair' },
  table: { w: 3, h: 2, solid: true, model: 'meeting_table_small' },
  couch: { w: 3, h: 1, solid: false, model: 'sofa_three' },
  plant: { w: 1, h: 1, solid: true, model: 'plant_large' },
  bookshelf: { w: 2, h: 1, solid: true, model: 'shelf_tall' },
  coffee: { w: 1, h: 1, solid: true, model: 'coffee_machine' },
  whiteboard: { w: 3, h: 1, solid: false, model: 'whiteboard' },
  rug: { w: 4, h: 3, solid: false, model: null },
  lamp: { w: 1, h: 1, solid: true, model: 'floor_lamp' },
  reception_desk: { w: 6, h: 1, solid: true, model: 'reception' },
  note: { w: 1, h: 1, solid: true, model: 'room_sign' },
  embed: { w: 2, h: 1, solid: true, model: 'wall_screen' },
  image: { w: 1, h: 1, solid: true, model: 'painting' },
  portal: { w: 1, h: 1, solid: false, model: 'rug_small' },
  gate: { w: 2, h: 1, solid: false, model: 'door_double_open' },
  spotlight: { w: 2, h: 2, solid: false, model: 'stage' },
  stairs: { w: 2, h: 2, solid: false, model: 'stairs' },
  item: { w: 1, h: 1, solid: false, model: null },
};

const kindInfo = (t: string): KindInfo | undefined =>
  Object.prototype.hasOwnProperty.call(PROP_KINDS, t) ? PROP_KINDS[t as PropKind] : undefined;

export const isSolidKind = (t: string): boolean => kindInfo(t)?.solid ?? false;

/** The model a prop is drawn with: its own, else its kind's default. */
export function propModel(p: PropRecord): string | null {
  return p.model ?? kindInfo(p.t)?.model ?? null;
}

/** 0..3 whatever the stored value. */
export const rotOf = (p: { rot?: number }): number => ((Math.trunc(p.rot ?? 0) % 4) + 4) % 4;

/** Footprint [w, h] in cells. Only sized models turn with the rotation. */
export function footprint(p: PropRecord, tables: ModelTables = MODEL_TABLES): [number, number] {
  const size = p.model === undefined ? undefined : tables.sizes.get(p.model);
  if (size) return rotOf(p) % 2 === 1 ? [size[1], size[0]] : [size[0], size[1]];
  const kind = kindInfo(p.t);
  return [p.w ?? kind?.w ?? 1, p.h ?? kind?.h ?? 1];
}

export function pixelOrigin(p: PropRecord): [number, number] {
  return [p.x * CELL + (p.dx ?? 0), p.y * CELL + (p.dy ?? 0)];
}

/** The footprint as a world-pixel rectangle. */
export function footprintRect(p: PropRecord, tables: ModelTables = MODEL_TABLES): PixelRect {
  const [ox, oy] = pixelOrigin(p);
  const [fw, fh] = footprint(p, tables);
  return [ox, oy, fw * CELL, fh * CELL];
}

/** The rectangle that blocks walking, in world pixels, or null. */
export function solidRect(p: PropRecord, tables: ModelTables = MODEL_TABLES): PixelRect | null {
  const [ox, oy] = pixelOrigin(p);
  const [fw, fh] = footprint(p, tables);
  const box = p.model === undefined ? undefined : tables.boxes.get(baseModel(p.model));
  if (box) {
    const o = box.fixed ? 0 : rotOf(p);
    if (box.rots && !box.rots.includes(o)) return null;
    // Footprint size at rotation 0 (the box is written against it).
    const [S, C] = o % 2 === 1 ? [fh * CELL, fw * CELL] : [fw * CELL, fh * CELL];
    const [l, u, d, f] = box.r;
    let t: PixelRect;
    switch (o) {
      case 1:
        t = [C - u - f, l, f, d];
        break;
      case 2:
        t = [S - l - d, C - u - f, d, f];
        break;
      case 3:
        t = [u, S - l - d, f, d];
        break;
      default:
        t = [l, u, d, f];
    }
    return [ox + t[0], oy + t[1], t[2], t[3]];
  }
  return isSolidKind(p.t) ? [ox, oy, fw * CELL, fh * CELL] : null;
}

const RAIL = 4;

/** Three rails around a stairs prop; the side left open is the way on and off. */
export function stairsRails(p: PropRecord, tables: ModelTables = MODEL_TABLES): PixelRect[] {
  if (p.t !== 'stairs') return [];
  const [X, Y, W, H] = footprintRect(p, tables);
  const left: PixelRect = [X - RAIL, Y, RAIL, H];
  const right: PixelRect = [X + W, Y, RAIL, H];
  const top: PixelRect = [X, Y - RAIL, W, RAIL];
  const bottom: PixelRect = [X, Y + H, W, RAIL];
  switch (rotOf(p)) {
    case 1:
      return [top, bottom, right];
    case 2:
      return [left, right, bottom];
    case 3:
      return [top, bottom, left];
    default:
      return [left, right, top];
  }
}

/** Distance from a point to a rectangle, 0 inside. */
export function distanceToRect(px: number, py: number, r: PixelRect): number {
  const ex = Math.max(r[0] - px, 0, px - (r[0] + r[2]));
  const ey = Math.max(r[1] - py, 0, py - (r[1] + r[3]));
  return Math.hypot(ex, ey);
}
