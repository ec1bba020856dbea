// The words on gate and stairs signs.
import type { MapRecord, PropRecord } from '@zarn/contract';
import { storeyLabel, storeyOfRow, type Translate } from '@zarn/world';

/** The sign of a gate or of stairs to an existing storey; '' for none. */
export function signText(map: Pick<MapRecord, 'floors'>, prop: PropRecord, translate: Translate): string {
  if (prop.t === 'gate') return prop.label ? `→ ${prop.label}` : '';
  if (prop.t !== 'stairs' || !prop.to) return '';
  const target = storeyOfRow(map, prop.to.y);
  const storey = map.floors?.[target];
  if (!storey) return '';
  return `${target > storeyOfRow(map, prop.y) ? '↑' : '↓'} ${storeyLabel(storey, translate)}`;
}
