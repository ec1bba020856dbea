// The stored map of a space as the realtime side uses it: checked for the
// shape movement relies on, installed as a WorldMap, and sent with its
// derived blocking grid.
import { MAX_MAP_CELLS } from '@zarn/contract';
import { footprintRect, type MapRecord, type PropRecord, rotOf, WorldMap } from '@zarn/world';
import { isPlainObject } from '@zarn/contract';

const int = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v);

/** The stored record when it has the shape of a map, else null. */
export function asMapRecord(value: unknown): MapRecord | null {
  if (!isPlainObject(value)) return null;
  const { w, h, walls, props, areas, spawn } = value;
  if (!int(w) || !int(h) || w < 1 || h < 1 || w * h > MAX_MAP_CELLS) return null;
  if (!Array.isArray(walls) || !walls.every((row) => typeof row === 'string')) return null;
  if (!Array.isArray(props) || !props.every((p) => isPlainObject(p) && typeof p['t'] === 'string' && int(p['x']) && int(p['y'])))
    return null;
  if (!Array.isArray(areas) || !areas.every((a) => isPlainObject(a) && int(a['x']) && int(a['y']) && int(a['w']) && int(a['h'])))
    return null;
  if (!isPlainObject(spawn) || !int(spawn['x']) || !int(spawn['y'])) return null;
  return value as unknown as MapRecord;
}

export type TriggerKind = 'stairs' | 'portal' | 'gate';

export interface Trigger {
  readonly index: number;
  readonly kind: TriggerKind;
  readonly prop: PropRecord;
  // Footprint in world pixels.
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export class OfficeMap {
  readonly world: WorldMap;
  // The record as hello and map send it: the stored map plus its derived
  // `solid` rows and sub-cell `boxes`.
  readonly wire: MapRecord;
  readonly triggers: readonly Trigger[];

  constructor(readonly record: MapRecord) {
    this.world = new WorldMap(record);
    const { w, h, solid, boxes } = this.world;
    const rows: string[] = [];
    for (let y = 0; y < h; y++) {
      let row = '';
      for (let x = 0; x < w; x++) row += solid[y * w + x] === 1 ? '1' : '0';
      rows.push(row);
    }
    this.wire = { ...record, solid: rows, boxes: boxes.map((b) => [...b]) };
    const triggers: Trigger[] = [];
    record.props.forEach((prop, index) => {
      if (prop.t !== 'stairs' && prop.t !== 'portal' && prop.t !== 'gate') return;
      const [x, y, fw, fh] = footprintRect(prop, this.world.tables);
      triggers.push({ index, kind: prop.t, prop, x, y, w: fw, h: fh });
    });
    this.triggers = triggers;
  }

  /** The trigger prop under a foot point, or null. */
  triggerAt(px: number, py: number): Trigger | null {
    for (const t of this.triggers) if (px >= t.x && px < t.x + t.w && py >= t.y && py < t.y + t.h) return t;
    return null;
  }

  /** Where one steps off a stairs prop: just outside its open side. */
  stairsLanding(t: Trigger): { x: number; y: number } {
    switch (rotOf(t.prop)) {
      case 1:
        return { x: t.x - 8, y: t.y + t.h / 2 };
      case 2:
        return { x: t.x + t.w / 2, y: t.y - 8 };
      case 3:
        return { x: t.x + t.w + 8, y: t.y + t.h / 2 };
      default:
        return { x: t.x + t.w / 2, y: t.y + t.h + 8 };
    }
  }

  /** The stairs on storey `to` to arrive at when coming from storey `from`. */
  arrivalStairs(from: number, to: number): Trigger | null {
    let any: Trigger | null = null;
    for (const t of this.triggers) {
      if (t.kind !== 'stairs' || this.world.storeyOfY(t.y) !== to) continue;
      if (t.prop.level === from) return t;
      any ??= t;
    }
    return any;
  }
}
