// Two corrections the "lavender" pack needs on top of its table: tables whose
// legs stand too tall under the tabletop are redrawn lower (the pixels are the
// page's business; the bands and the moved top are computed here), and the
// office chair's seat point turns with the chair.
import { baseModel } from '../map/tables';
import type { Box, OrientationRecord, PackId, SeatRecord, SpriteFacing } from './pack';

const LOWERED_TABLES = new Set([
  'desk',
  'desk_large',
  'desk_corner',
  'meeting_table_small',
  'meeting_table_large',
  'table_round',
  'table_outdoor',
]);

/** Picture bands of a lowered table: rows [0, join) move down by drop, [join, ground) squeeze into [join + drop, ground). */
export interface TableBands {
  readonly join: number;
  readonly ground: number;
  readonly drop: number;
}

export function tableBands(record: OrientationRecord): TableBands | null {
  if (!record.top) return null;
  const join = Math.min(record.rect[3], record.top[3] + 4);
  const ground = record.floor[3] - 3;
  const drop = Math.min(6, Math.max(0, ground - join - 6));
  return drop > 0 ? { join, ground, drop } : null;
}

export const isLoweredTable = (pack: PackId, model: string): boolean => pack === 'lavender' && LOWERED_TABLES.has(baseModel(model));

export const isCorrectedFountain = (pack: PackId, model: string): boolean => pack === 'lavender' && model === 'fountain';

function chairSeat(seat: SeatRecord, facing: SpriteFacing): SeatRecord {
  if (facing === 'left') return { ...seat, offset: [-6, seat.offset[1]] };
  if (facing === 'right') return { ...seat, offset: [6, seat.offset[1]] };
  return seat;
}

/** The record as the pack should have drawn it. */
export function correctedRecord(pack: PackId, model: string, facing: SpriteFacing, record: OrientationRecord): OrientationRecord {
  if (pack !== 'lavender') return record;
  if (LOWERED_TABLES.has(baseModel(model))) {
    const bands = tableBands(record);
    if (!bands || !record.top) return record;
    const t = record.top;
    const top: Box = [t[0], t[1] + bands.drop, t[2], t[3] + bands.drop];
    return { ...record, top };
  }
  if (model === 'office_chair' && record.seat && (facing === 'left' || facing === 'right')) {
    return { ...record, seat: chairSeat(record.seat, facing) };
  }
  return record;
}
