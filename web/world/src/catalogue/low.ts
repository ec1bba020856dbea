// Props low enough that a person standing on their cells is drawn in front.
import type { PropRecord } from '../map/types';

const LOW_PREFIXES = [
  'desk',
  'standing_desk',
  'meeting_table',
  'table_',
  'coffee_table',
  'side_table',
  'bar_table',
  'picnic_table',
  'kitchen_island',
  'kitchen_counter',
  'reception',
  'office_chair',
  'chair',
  'armchair',
  'ottoman',
  'bar_stool',
  'beanbag',
  'bean_bag',
  'sofa',
  'bench',
  'cabinet_small',
  'shelf_low',
  'sideboard',
  'sink_cabinet',
  'planter_long',
  'flowerbed',
  'ping_pong',
  'foosball',
  'game_console',
  'rug',
  'fountain',
  'pond',
];

const LOW_KINDS = new Set(['desk', 'chair', 'table', 'couch', 'rug', 'reception_desk']);

export function isLowProp(p: PropRecord): boolean {
  if (p.t === 'item') return true;
  if (p.model !== undefined) return LOW_PREFIXES.some((prefix) => p.model?.startsWith(prefix));
  return LOW_KINDS.has(p.t);
}
