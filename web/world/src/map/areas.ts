// Which area each cell belongs to, and who owns a private office.
import type { Translate } from '../translate';
import { CELL, type AreaRecord, type MapRecord } from './types';

/** Area index per cell, -1 for none. Rooms win over other kinds; later wins among equals. */
export function buildAreaIndex(map: Pick<MapRecord, 'w' | 'h' | 'areas'>): Int16Array {
  const { w, h } = map;
  const index = new Int16Array(w * h).fill(-1);
  const paint = (a: AreaRecord, i: number): void => {
    for (let y = Math.max(0, a.y); y < Math.min(h, a.y + a.h); y++) {
      index.fill(i, y * w + Math.max(0, a.x), y * w + Math.min(w, a.x + a.w));
    }
  };
  map.areas.forEach((a, i) => {
    if (a.kind !== 'room') paint(a, i);
  });
  map.areas.forEach((a, i) => {
    if (a.kind === 'room') paint(a, i);
  });
  return index;
}

export function areaAtPoint(index: Int16Array, w: number, h: number, px: number, py: number): number {
  const cx = Math.floor(px / CELL);
  const cy = Math.floor(py / CELL);
  if (cx < 0 || cy < 0 || cx >= w || cy >= h) return -1;
  return index[cy * w + cx] ?? -1;
}

/** The owners of a private office (a room with access "office" and a non-empty list), else []. */
export function officeOwners(area: AreaRecord | undefined): readonly number[] {
  if (area?.kind !== 'room' || area.access?.mode !== 'office') return [];
  return area.access.users ?? [];
}

export const isPrivateOffice = (area: AreaRecord | undefined): boolean => officeOwners(area).length > 0;

/** "Office · {name}" with the owners' names joined by ", ", or "" for other areas. */
export function privateOfficeLabel(area: AreaRecord | undefined, nameOf: (id: number) => string | undefined, translate: Translate): string {
  const owners = officeOwners(area);
  if (owners.length === 0) return '';
  const names = owners.map((id) => nameOf(id)).filter((n): n is string => n !== undefined && n !== '');
  return translate('area.privateOffice', { name: names.join(', ') });
}
