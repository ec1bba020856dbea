// One sprite pack's table, looked up by model and facing with the pack's
// corrections applied once per model and facing.
import type { SeatGeometry } from '../movement/seats';
import { correctedRecord } from './corrections';
import {
  type Box,
  type CatalogEntry,
  type OrientationRecord,
  type PackId,
  type PackTable,
  type SeatRecord,
  type SpriteFacing,
} from './pack';

const has = (o: object, k: string): boolean => Object.prototype.hasOwnProperty.call(o, k);

export class Catalogue implements SeatGeometry {
  readonly id: PackId;
  readonly table: PackTable;
  private readonly corrected = new Map<string, OrientationRecord | null>();

  constructor(id: PackId, table: PackTable) {
    this.id = id;
    this.table = table;
  }

  /** Whether this is one of the style packs (not the base pack). */
  get styled(): boolean {
    return this.id !== 'base';
  }

  record(model: string, facing: SpriteFacing): OrientationRecord | null {
    const key = `${model}\u0000${facing}`;
    const cached = this.corrected.get(key);
    if (cached !== undefined) return cached;
    const raw = this.drawnRecord(model, facing);
    const record = raw ? correctedRecord(this.id, model, facing, raw) : null;
    this.corrected.set(key, record);
    return record;
  }

  /** The record as the pack's sheet draws it, before corrections: what pixel corrections start from. */
  drawnRecord(model: string, facing: SpriteFacing): OrientationRecord | null {
    const facings = has(this.table.objects, model) ? this.table.objects[model] : undefined;
    return (facings && has(facings, facing) ? facings[facing] : undefined) ?? null;
  }

  top(model: string, facing: SpriteFacing): Box | null {
    return this.record(model, facing)?.top ?? null;
  }

  seat(model: string, facing: SpriteFacing): SeatRecord | null {
    return this.record(model, facing)?.seat ?? null;
  }

  entry(model: string): CatalogEntry | null {
    return has(this.table.catalog, model) ? (this.table.catalog[model] ?? null) : null;
  }

  hasModel(model: string): boolean {
    return has(this.table.objects, model);
  }

  floorIndex(name: string): number | null {
    return has(this.table.floors, name) ? (this.table.floors[name] ?? null) : null;
  }

  wallPiece(name: string): Box | null {
    const r = has(this.table.walls, name) ? this.table.walls[name] : undefined;
    return r && r[2] > 0 && r[3] > 0 ? r : null;
  }

  /** Whether the pack has a wall sheet at all. */
  get hasWalls(): boolean {
    return Object.keys(this.table.walls).length > 0;
  }
}
