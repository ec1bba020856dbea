// Storeys are bands of rows of the one grid.
import type { Translate } from '../translate';
import type { MapRecord, StoreyRecord } from './types';

/** Index of the first storey whose rows contain `row`; 0 when none does. */
export function storeyOfRow(map: Pick<MapRecord, 'floors'>, row: number): number {
  const floors = map.floors ?? [];
  const i = floors.findIndex((f) => row >= f.y && row < f.y + f.h);
  return i < 0 ? 0 : i;
}

/** Rows [first, end) of a storey; the whole map when it has no storeys. */
export function storeyRows(map: Pick<MapRecord, 'floors' | 'h'>, storey: number): [number, number] {
  const f = map.floors?.[storey];
  return f ? [f.y, f.y + f.h] : [0, map.h];
}

/** "Floor {name}" for a name of digits only, else the name itself. */
export function storeyLabel(storey: Pick<StoreyRecord, 'name'>, translate: Translate): string {
  return /^[0-9]+$/.test(storey.name) ? translate('floor.label', { name: storey.name }) : storey.name;
}
