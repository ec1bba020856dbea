// The map a new space starts with: a small office with a meeting room, a
// row of desks, a lounge and a door (gate) that can lead to another space.
// The map builder replaces it wholesale once someone edits the office.
import type { AreaRecord, MapRecord, PropRecord } from '../../../web/world/src/map/types';

export const DEMO_W = 28;
export const DEMO_H = 16;

function walls(): string[] {
  const rows: string[] = [];
  for (let y = 0; y < DEMO_H; y++) {
    let row = '';
    for (let x = 0; x < DEMO_W; x++) {
      const outer = x === 0 || y === 0 || x === DEMO_W - 1 || y === DEMO_H - 1;
      // The meeting room's east wall (column 9) and south wall (row 7), with
      // a two-cell doorway at columns 4 and 5.
      const roomWall = (x === 9 && y <= 7) || (y === 7 && x <= 9 && x !== 4 && x !== 5);
      row += outer || roomWall ? '#' : '.';
    }
    rows.push(row);
  }
  return rows;
}

const AREAS: AreaRecord[] = [
  { id: 'meeting-room', name: 'Meeting room', kind: 'room', x: 1, y: 1, w: 8, h: 6, floor: 'carpet_blue', audio: 'zone', access: { mode: 'open' }, capacity: 20, purpose: 'meeting' },
  { id: 'desks', name: 'Desks', kind: 'desks', x: 10, y: 1, w: 17, h: 6, floor: 'wood_light', access: { mode: 'open' }, capacity: 20, purpose: 'cowork' },
  { id: 'lounge', name: 'Lounge', kind: 'zone', x: 1, y: 8, w: 26, h: 7, floor: 'carpet_teal', audio: 'zone', access: { mode: 'open' }, capacity: 20 },
];

function props(door: { readonly slug: string; readonly name: string } | null): PropRecord[] {
  const desks: PropRecord[] = [12, 16, 20].flatMap((x) => [
    { t: 'desk', x, y: 2 },
    { t: 'chair', x, y: 3 },
    { t: 'desk', x, y: 5 },
    { t: 'chair', x, y: 4, rot: 2 },
  ]);
  // Without a destination the door leads nowhere until an administrator
  // points it at another space.
  const gate: PropRecord = door ? { t: 'gate', x: 24, y: 13, space: door.slug, label: door.name, guests: true, join: true } : { t: 'gate', x: 24, y: 13 };
  return [
    { t: 'table', x: 3, y: 3 },
    { t: 'chair', x: 2, y: 3, rot: 3 },
    { t: 'chair', x: 6, y: 3, rot: 1 },
    { t: 'whiteboard', x: 3, y: 1 },
    { t: 'plant', x: 8, y: 1 },
    ...desks,
    { t: 'couch', x: 4, y: 11 },
    { t: 'rug', x: 4, y: 12 },
    { t: 'coffee', x: 1, y: 8 },
    { t: 'plant', x: 26, y: 8 },
    { t: 'note', x: 12, y: 9, label: 'Welcome', data: 'Walk up to someone to talk. The door in the corner leads to another office.' },
    gate,
  ];
}

export function demoMap(door: { readonly slug: string; readonly name: string } | null = null): MapRecord {
  return {
    version: 1,
    theme: 'studio',
    w: DEMO_W,
    h: DEMO_H,
    walls: walls(),
    props: props(door),
    areas: AREAS.map((area) => ({ ...area })),
    spawn: { x: 14, y: 11 },
  };
}
