// A small fixed office for painting tests and reference pictures: a meeting
// room and a private office joined by a door, an open desk area with a
// kitchen corner below them, windows in the outer wall, a lamp and a dressed desk.
import type { MapRecord, Theme } from '@zarn/world';

export function smallOffice(theme: Theme): MapRecord {
  return {
    theme,
    w: 16,
    h: 12,
    walls: [
      '################',
      '#......#.......#',
      '#......#.......#',
      '#......#.......#',
      '#..............#',
      '#......#.......#',
      '####..######..##',
      '#..............#',
      '#..............#',
      '#..............#',
      '#..............#',
      '################',
    ],
    areas: [
      { id: 'meet-north', name: 'Meet North', kind: 'room', x: 1, y: 1, w: 7, h: 5, floor: 'carpet_blue' },
      { id: 'office-east', name: 'Office East', kind: 'room', x: 8, y: 1, w: 7, h: 5, floor: 'carpet_teal' },
      { id: 'open-desks', name: 'Open desks', kind: 'desks', x: 1, y: 6, w: 10, h: 5, floor: 'wood_warm' },
      { id: 'kitchen', name: 'Kitchen', kind: 'zone', x: 11, y: 6, w: 4, h: 5, floor: 'tile_light', audio: 'zone' },
    ],
    props: [
      { t: 'rug', model: 'rug_large', x: 2, y: 2, w: 4, h: 3 },
      { t: 'table', model: 'meeting_table_small', x: 2, y: 2 },
      { t: 'chair', model: 'office_chair', x: 3, y: 4, rot: 2 },
      { t: 'plant', model: 'plant_large', x: 6, y: 1 },
      { t: 'desk', model: 'desk', x: 9, y: 2, monitor: 'dual', decor: 'plant' },
      { t: 'chair', model: 'office_chair', x: 9, y: 3, rot: 2 },
      { t: 'lamp', model: 'floor_lamp', x: 13, y: 2 },
      { t: 'desk', model: 'desk', x: 2, y: 8, monitor: 'laptop' },
      { t: 'desk', model: 'desk', x: 5, y: 8, monitor: 'one', decor: 'books' },
      { t: 'item', model: 'mug', x: 6, y: 8, dx: 4, dy: 6 },
      { t: 'chair', model: 'office_chair', x: 2, y: 9, rot: 2 },
      { t: 'couch', model: 'sofa_two', x: 8, y: 9 },
      { t: 'coffee', model: 'coffee_machine', x: 13, y: 7 },
      { t: 'lamp', model: 'floor_lamp', x: 11, y: 10 },
    ],
    spawn: { x: 4, y: 9 },
  };
}
