// The map a new space starts with: a two-storey office. The ground floor has
// a meeting room, a row of desks, a lockable focus room, a lounge and a door
// (gate) that can lead to another space; the upper floor a library with a
// picture and an embedded page, and a private office when the space has an
// owner. Stairs join the two floors. The map builder replaces it wholesale
// once someone edits the office.
import type { AreaRecord, MapRecord, PropRecord, StoreyRecord } from '@zarn/world';

export const DEMO_W = 28;
export const DEMO_H = 32;
const GROUND_H = 16;

export interface DemoDoor {
  readonly slug: string;
  readonly name: string;
}

// The person whose desk and private office the map sets up, if any.
export interface DemoOwner {
  readonly id: number;
  readonly name: string;
}

function walls(): string[] {
  const grid: string[][] = [];
  for (let y = 0; y < DEMO_H; y++) {
    const row: string[] = [];
    for (let x = 0; x < DEMO_W; x++) {
      const outer = x === 0 || x === DEMO_W - 1 || y === 0 || y === GROUND_H - 1 || y === GROUND_H || y === DEMO_H - 1;
      row.push(outer ? '#' : '.');
    }
    grid.push(row);
  }
  const wall = (x: number, y: number) => {
    const row = grid[y];
    if (row) row[x] = '#';
  };
  // Meeting room: east wall (column 9) and south wall (row 7) with a
  // two-cell doorway at columns 4 and 5.
  for (let y = 0; y <= 7; y++) wall(9, y);
  for (let x = 0; x <= 9; x++) if (x !== 4 && x !== 5) wall(x, 7);
  // Focus room in the south-east corner: west wall (column 20) with a
  // doorway at rows 11 and 12, north wall (row 8).
  for (let y = 8; y < GROUND_H; y++) if (y !== 11 && y !== 12) wall(20, y);
  for (let x = 20; x < DEMO_W; x++) wall(x, 8);
  // Upper floor: the office in the north-east, west wall (column 19) with a
  // doorway at rows 19 and 20, south wall (row 23).
  for (let y = GROUND_H; y <= 23; y++) if (y !== 19 && y !== 20) wall(19, y);
  for (let x = 19; x < DEMO_W; x++) wall(x, 23);
  return grid.map((row) => row.join(''));
}

const FLOORS: StoreyRecord[] = [
  { name: '1', y: 0, h: GROUND_H },
  { name: '2', y: GROUND_H, h: DEMO_H - GROUND_H },
];

function areas(owner: DemoOwner | null): AreaRecord[] {
  return [
    {
      id: 'meeting-room',
      name: 'Meeting room',
      kind: 'room',
      x: 1,
      y: 1,
      w: 8,
      h: 6,
      floor: 'carpet_blue',
      audio: 'zone',
      access: { mode: 'open' },
      capacity: 20,
      purpose: 'meeting',
    },
    {
      id: 'desks',
      name: 'Desks',
      kind: 'desks',
      x: 10,
      y: 1,
      w: 17,
      h: 6,
      floor: 'wood_light',
      access: { mode: 'open' },
      capacity: 20,
      purpose: 'cowork',
    },
    {
      id: 'lounge',
      name: 'Lounge',
      kind: 'zone',
      x: 1,
      y: 8,
      w: 19,
      h: 7,
      floor: 'carpet_teal',
      audio: 'zone',
      access: { mode: 'open' },
      capacity: 20,
    },
    {
      id: 'focus-room',
      name: 'Focus room',
      kind: 'room',
      x: 21,
      y: 9,
      w: 6,
      h: 6,
      floor: 'carpet_plum',
      audio: 'zone',
      access: { mode: 'open' },
      capacity: 6,
    },
    {
      id: 'library',
      name: 'Library',
      kind: 'zone',
      x: 1,
      y: 17,
      w: 18,
      h: 14,
      floor: 'wood_warm',
      audio: 'zone',
      access: { mode: 'open' },
      capacity: 20,
    },
    owner
      ? {
          id: 'office',
          name: `${owner.name}'s office`,
          kind: 'room',
          x: 20,
          y: 17,
          w: 7,
          h: 6,
          floor: 'carpet_green',
          audio: 'zone',
          access: { mode: 'office', users: [owner.id] },
          capacity: 4,
        }
      : {
          id: 'office',
          name: 'Quiet office',
          kind: 'room',
          x: 20,
          y: 17,
          w: 7,
          h: 6,
          floor: 'carpet_green',
          audio: 'zone',
          access: { mode: 'members' },
          capacity: 4,
        },
  ];
}

function props(door: DemoDoor | null, owner: DemoOwner | null): PropRecord[] {
  const desks: PropRecord[] = [12, 16, 20].flatMap((x, i) => {
    // The first desk is the owner's.
    const assigned: Partial<PropRecord> = owner && i === 0 ? { assign: owner.id, label: `${owner.name}'s desk` } : {};
    return [
      { t: 'desk', x, y: 2, ...assigned },
      { t: 'chair', x, y: 3 },
      { t: 'desk', x, y: 5 },
      { t: 'chair', x, y: 4, rot: 2 },
    ];
  });
  // Without a destination the door leads nowhere until an administrator
  // points it at another space.
  const gate: PropRecord = door
    ? { t: 'gate', x: 16, y: 13, space: door.slug, label: door.name, guests: true, join: true }
    : { t: 'gate', x: 16, y: 13 };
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
    { t: 'plant', x: 19, y: 9 },
    {
      t: 'note',
      x: 12,
      y: 9,
      label: 'Welcome',
      data: 'Walk up to someone to talk. The stairs lead upstairs; the door in the corner leads to another office.',
    },
    gate,
    { t: 'table', x: 23, y: 11 },
    { t: 'chair', x: 22, y: 11, rot: 3 },
    { t: 'chair', x: 26, y: 11, rot: 1 },
    // Stairs up, entered from the top, and the stairs back down upstairs,
    // entered from the bottom.
    { t: 'stairs', x: 2, y: 13, rot: 2, level: 1 },
    { t: 'stairs', x: 2, y: 17, rot: 0, level: 0 },
    { t: 'bookshelf', x: 8, y: 17 },
    { t: 'bookshelf', x: 10, y: 17 },
    { t: 'couch', x: 8, y: 22 },
    {
      t: 'image',
      x: 14,
      y: 17,
      label: 'Pictures',
      data: 'https://upload.wikimedia.org/wikipedia/commons/4/47/PNG_transparency_demonstration_1.png',
    },
    {
      t: 'embed',
      x: 4,
      y: 27,
      label: 'Neighbourhood map',
      data: 'https://www.openstreetmap.org/export/embed.html?bbox=-0.1300,51.5000,-0.1200,51.5060&layer=mapnik',
    },
    { t: 'note', x: 16, y: 28, label: 'Library', data: 'A quiet place to read. Lock the office next door when you need it to yourself.' },
    { t: 'desk', x: 23, y: 19 },
    { t: 'chair', x: 23, y: 20, rot: 2 },
    { t: 'plant', x: 26, y: 17 },
  ];
}

export function demoMap(door: DemoDoor | null = null, owner: DemoOwner | null = null): MapRecord {
  return {
    version: 1,
    theme: 'studio',
    w: DEMO_W,
    h: DEMO_H,
    walls: walls(),
    floors: FLOORS.map((floor) => ({ ...floor })),
    props: props(door, owner),
    areas: areas(owner),
    spawn: { x: 14, y: 11 },
  };
}
