// The map a new space starts with: an office inside a garden, and a studio
// upstairs.
// Along the north wall two meeting rooms and a private office; an open-plan
// floor of dressed desks in the east; a lounge and a kitchen in the west;
// the reception in the middle, whose entrance opens onto the garden with a
// terrace, a fountain and, at the end of the walk, the door (gate) that can
// lead to another space. Every model named here exists in the base pack and
// in the three style packs. The map builder replaces it wholesale once
// someone edits the office.
import type { AreaRecord, MapRecord, PropRecord, StoreyRecord } from '@zarn/world';

export interface DemoDoor {
  readonly slug: string;
  readonly name: string;
}

// The person whose desk and private office the map sets up, if any.
export interface DemoOwner {
  readonly id: number;
  readonly name: string;
}

// The block walls, one string per row: "#" wall, "." floor, " " outside. The
// ground storey's building fills rows 0..23; the garden below it has no walls
// (the map's edge bounds it). The upper storey is rows 31..44.
const PLAN: readonly string[] = [
  '########################################', //  0
  '#........#........#......#.............#', //  1  Aurora | Horizon | Office 1 | desks
  '#........#........#......#.............#', //  2
  '#........#........#......#.............#', //  3
  '#........#........#......#.............#', //  4
  '#........#........#......#.............#', //  5
  '#........#........#......#.............#', //  6
  '####..#######..#######..##.............#', //  7  the rooms' doors
  '#......................................#', //  8  lounge | reception | desks
  '#......................................#', //  9
  '#......................................#', // 10
  '#......................................#', // 11
  '#......................................#', // 12
  '#......................................#', // 13
  '#......................................#', // 14
  '#......................................#', // 15
  '##########..#' + '.'.repeat(26) + '#', // 16  the kitchen's door from the lounge
  '#...........#..........................#', // 17  kitchen | reception | desks
  '#...........#..........................#', // 18
  '#......................................#', // 19  the kitchen's door to the reception
  '#......................................#', // 20
  '#...........#..........................#', // 21
  '#...........#..........................#', // 22
  '##################...###################', // 23  the entrance
  '........................................', // 24  garden
  '........................................', // 25
  '........................................', // 26
  '........................................', // 27
  '........................................', // 28
  '........................................', // 29
  '........................................', // 30
  // The upper storey: the studio, above the west half of the building.
  '#'.repeat(26) + ' '.repeat(14), // 31
  ...Array.from({ length: 12 }, () => `#${'.'.repeat(24)}#${' '.repeat(14)}`), // 32..43
  '#'.repeat(26) + ' '.repeat(14), // 44
];

export const DEMO_W = 40;
export const DEMO_H = PLAN.length;
const GROUND_H = 31;
const FLOORS: readonly StoreyRecord[] = [
  { name: '1', y: 0, h: GROUND_H },
  { name: '2', y: GROUND_H, h: DEMO_H - GROUND_H },
];
const SPAWN = { x: 19, y: 20 };
// The gate at the garden's far end, where the walk meets the fence.
const GATE = { x: 18, y: 30 };

function areas(owner: DemoOwner | null): AreaRecord[] {
  const zone = { kind: 'zone', audio: 'zone', access: { mode: 'open' }, capacity: 20 } as const;
  const meeting = { kind: 'room', audio: 'zone', access: { mode: 'open' }, purpose: 'meeting', floor: 'carpet_blue' } as const;
  // Rooms are listed last: they win over the zones they touch. The zones
  // reach over the walls into the doorways, so a threshold has a floor too.
  return [
    { id: 'garden', name: 'Garden', kind: 'outdoor', x: 0, y: 24, w: DEMO_W, h: 7, floor: 'grass', access: { mode: 'open' }, capacity: 40 },
    {
      id: 'entrance',
      name: 'Entrance',
      kind: 'zone',
      x: 17,
      y: 23,
      w: 5,
      h: 8,
      floor: 'paving',
      access: { mode: 'open' },
      capacity: 20,
    },
    { id: 'garden-lounge', name: 'Garden lounge', ...zone, x: 2, y: 25, w: 9, h: 5, floor: 'wood_warm' },
    {
      id: 'reception',
      name: 'Reception',
      kind: 'reception',
      x: 12,
      y: 7,
      w: 14,
      h: 16,
      floor: 'wood_light',
      access: { mode: 'open' },
      capacity: 30,
    },
    {
      id: 'individual-desks',
      name: 'Individual desks',
      kind: 'desks',
      x: 26,
      y: 1,
      w: 13,
      h: 22,
      floor: 'wood_light',
      access: { mode: 'open' },
      capacity: 30,
      purpose: 'cowork',
    },
    { id: 'lounge', name: 'Lounge', ...zone, x: 1, y: 7, w: 12, h: 9, floor: 'carpet_teal' },
    { id: 'kitchen', name: 'Kitchen', ...zone, x: 1, y: 16, w: 11, h: 7, floor: 'tile_light' },
    { id: 'studio', name: 'Studio', ...zone, x: 1, y: GROUND_H + 1, w: 24, h: 12, floor: 'wood_warm' },
    { id: 'aurora-room', name: 'Aurora room', ...meeting, x: 1, y: 1, w: 8, h: 6, capacity: 12 },
    { id: 'horizon-room', name: 'Horizon room', ...meeting, x: 10, y: 1, w: 8, h: 6, capacity: 8 },
    {
      id: 'office-1',
      name: 'Office 1',
      kind: 'room',
      x: 19,
      y: 1,
      w: 6,
      h: 6,
      floor: 'carpet_green',
      audio: 'zone',
      // Without an owner the office is a quiet room for the members.
      access: owner ? { mode: 'office', users: [owner.id] } : { mode: 'members' },
      capacity: 4,
    },
  ];
}

// How the open-plan desks are dressed, in turn: the setup pictures where the
// pack has them, else a monitor, a laptop, a plant or books, and an accent tint.
const DRESSING: readonly Partial<PropRecord>[] = [
  { monitor: 'dual', decor: 'plant', style: 'sage' },
  { decor: 'setup_dev' },
  { monitor: 'laptop', decor: 'books', style: 'sand' },
  { monitor: 'single', decor: 'plant books' },
  { decor: 'setup_designer', style: 'blue' },
  { monitor: 'laptop', decor: 'plant', style: 'clay' },
  { decor: 'setup_minimal' },
  { monitor: 'dual', decor: 'books' },
];

// Four pairs of desks facing each other across a row: chairs north of the
// upper desks face down to them, chairs south of the lower desks face up.
const DESK_COLUMNS = [27, 30, 33, 36];
const DESK_ROWS = [2, 8, 14];

function openPlan(owner: DemoOwner | null): PropRecord[] {
  const desks: PropRecord[] = [];
  const chairs: PropRecord[] = [];
  const items: PropRecord[] = [];
  let n = 0;
  for (const row of DESK_ROWS) {
    for (const x of DESK_COLUMNS) {
      const lower: PropRecord = { t: 'desk', x, y: row + 2, ...DRESSING[n++ % DRESSING.length] };
      const upper: PropRecord = { t: 'desk', x, y: row + 1, rot: 2, ...DRESSING[n++ % DRESSING.length] };
      desks.push(lower, upper);
      chairs.push({ t: 'chair', x, dx: 8, y: row + 3, rot: 2 }, { t: 'chair', x, dx: 8, y: row, rot: 0 });
      // A mug or a desk lamp on some of the desks.
      if (n % 3 === 0) items.push({ t: 'item', model: 'mug', x: x + 1, y: row + 2, dx: 10, dy: 3 });
      if (n % 4 === 0) items.push({ t: 'item', model: 'desk_lamp', x, y: row + 1, dx: 3, dy: 4 });
    }
  }
  // The first desk is the owner's: a lower one, so its chair is in front of it.
  const first = desks[0];
  if (owner && first) Object.assign(first, { assign: owner.id, label: `${owner.name}'s desk` });
  return [
    ...desks,
    ...chairs,
    ...items,
    { t: 'plant', model: 'plant_medium', x: 26, y: 1 },
    { t: 'bookshelf', model: 'lockers', x: 29, y: 22 },
    { t: 'bookshelf', model: 'lockers', x: 31, y: 22 },
    { t: 'bookshelf', model: 'printer', x: 33, y: 22 },
    { t: 'bookshelf', model: 'phone_booth', x: 37, y: 21 },
    { t: 'plant', model: 'plant_large', x: 38, y: 1 },
    { t: 'plant', model: 'plant_cactus', x: 26, y: 22 },
    { t: 'coffee', model: 'water_cooler', x: 38, y: 19 },
  ];
}

function rooms(): PropRecord[] {
  return [
    // Aurora room: a long table under the whiteboard.
    { t: 'whiteboard', x: 3, y: 1 },
    { t: 'plant', x: 1, y: 1 },
    { t: 'plant', model: 'plant_medium', x: 8, y: 1 },
    { t: 'table', model: 'meeting_table_large', x: 2, y: 3 },
    ...[2, 3, 6, 7].map((x): PropRecord => ({ t: 'chair', model: 'chair', x, y: 2, rot: 0 })),
    ...[2, 3, 6, 7].map((x): PropRecord => ({ t: 'chair', model: 'chair', x, y: 5, rot: 2 })),
    // Horizon room: a small table with a chair on each side.
    { t: 'whiteboard', x: 14, y: 1 },
    { t: 'plant', model: 'plant_small', x: 10, y: 1 },
    { t: 'table', x: 12, y: 3 },
    { t: 'chair', model: 'chair', x: 11, y: 3, rot: 3 },
    { t: 'chair', model: 'chair', x: 11, y: 4, rot: 3 },
    { t: 'chair', model: 'chair', x: 15, y: 3, rot: 1 },
    { t: 'chair', model: 'chair', x: 15, y: 4, rot: 1 },
    { t: 'chair', model: 'chair', x: 13, y: 2, rot: 0 },
    { t: 'chair', model: 'chair', x: 13, y: 5, rot: 2 },
    { t: 'bookshelf', model: 'shelf_low', x: 16, y: 6 },
    // Office 1: a desk, shelves and an armchair by the lamp.
    { t: 'bookshelf', x: 19, y: 1 },
    { t: 'plant', x: 24, y: 1 },
    { t: 'desk', model: 'desk_large', x: 21, y: 3, monitor: 'dual', decor: 'plant', style: 'clay' },
    { t: 'chair', x: 22, y: 4, rot: 2 },
    { t: 'item', model: 'mug', x: 23, y: 3, dx: 6, dy: 3 },
    { t: 'chair', model: 'armchair', x: 24, y: 5, rot: 1 },
    { t: 'lamp', x: 24, y: 6 },
  ];
}

function lounge(): PropRecord[] {
  return [
    { t: 'rug', model: 'rug_large', x: 2, y: 11 },
    { t: 'couch', x: 2, y: 10, rot: 0 },
    { t: 'table', model: 'coffee_table', x: 3, y: 12 },
    { t: 'couch', x: 2, y: 14, rot: 2 },
    { t: 'chair', model: 'armchair', x: 6, y: 12, rot: 1 },
    { t: 'lamp', x: 6, y: 10 },
    { t: 'bookshelf', model: 'bookshelf_wide', x: 7, y: 15 },
    { t: 'plant', x: 1, y: 15 },
    { t: 'chair', model: 'beanbag', x: 9, y: 12, rot: 0 },
    { t: 'chair', model: 'beanbag', x: 11, y: 12, rot: 0 },
    {
      t: 'embed',
      x: 9,
      y: 9,
      label: 'Neighbourhood map',
      data: 'https://www.openstreetmap.org/export/embed.html?bbox=-0.1300,51.5000,-0.1200,51.5060&layer=mapnik',
    },
  ];
}

function kitchen(): PropRecord[] {
  return [
    { t: 'coffee', model: 'fridge', x: 1, y: 17 },
    { t: 'table', model: 'kitchen_counter', x: 2, y: 17 },
    { t: 'table', model: 'sink_cabinet', x: 5, y: 17 },
    { t: 'coffee', x: 7, y: 17 },
    { t: 'coffee', model: 'vending_machine', x: 8, y: 17 },
    { t: 'item', model: 'mug', x: 3, y: 17, dx: 4, dy: 3 },
    { t: 'item', model: 'mug', x: 3, y: 17, dx: 12, dy: 5 },
    { t: 'table', model: 'table_round', x: 4, y: 19 },
    { t: 'chair', model: 'chair', x: 4, y: 18, rot: 0 },
    { t: 'chair', model: 'chair', x: 3, y: 20, rot: 3 },
    { t: 'chair', model: 'chair', x: 6, y: 19, rot: 1 },
    { t: 'chair', model: 'chair', x: 5, y: 21, rot: 2 },
    { t: 'table', model: 'bar_table', x: 9, y: 21 },
    { t: 'chair', model: 'bar_stool', x: 10, y: 21, rot: 1 },
    { t: 'plant', model: 'plant_small', x: 1, y: 22 },
  ];
}

function reception(): PropRecord[] {
  return [
    { t: 'rug', model: 'rug_round', x: 14, y: 16 },
    { t: 'reception_desk', x: 16, y: 12, monitor: 'single', decor: 'plant' },
    { t: 'chair', x: 18, y: 11, rot: 0 },
    { t: 'item', model: 'desk_lamp', x: 21, y: 12, dx: 6, dy: 4 },
    { t: 'couch', x: 14, y: 15, rot: 0 },
    { t: 'couch', model: 'sofa_two', x: 22, y: 15, rot: 0 },
    { t: 'table', model: 'side_table', x: 24, y: 15 },
    { t: 'table', model: 'coffee_table', x: 22, y: 17 },
    { t: 'bookshelf', model: 'planter_long', x: 23, y: 22 },
    { t: 'plant', model: 'plant_large', x: 25, y: 19 },
    { t: 'plant', x: 16, y: 22 },
    { t: 'plant', x: 22, y: 22 },
    { t: 'plant', model: 'plant_medium', x: 13, y: 8 },
    { t: 'lamp', x: 25, y: 8 },
    {
      t: 'note',
      x: 23,
      y: 19,
      label: 'Welcome',
      data: 'Walk up to someone to talk. The meeting rooms and the office can be locked from inside; knock to be let in. The door at the end of the garden leads to another office.',
    },
    // The stairs up, entered from the right.
    { t: 'stairs', x: 13, y: 21, rot: 3, level: 1 },
    {
      t: 'image',
      x: 13,
      y: 18,
      label: 'Pictures',
      data: 'https://upload.wikimedia.org/wikipedia/commons/4/47/PNG_transparency_demonstration_1.png',
    },
  ];
}

function garden(door: DemoDoor | null): PropRecord[] {
  // Without a destination the door leads nowhere until an administrator
  // points it at another space.
  const gate: PropRecord = door
    ? { t: 'gate', ...GATE, space: door.slug, label: door.name, guests: true, join: true }
    : { t: 'gate', ...GATE };
  const fence = [0, 2, 4, 6, 8, 10, 12, 14, 22, 24, 26, 28, 30, 32, 34, 36, 38].map((x): PropRecord => ({
    t: 'plant',
    model: 'fence',
    x,
    y: 30,
  }));
  return [
    // The terrace: a table under a parasol, a bench.
    { t: 'table', model: 'table_outdoor', x: 4, y: 26 },
    { t: 'chair', model: 'chair_outdoor', x: 3, y: 26, rot: 3 },
    { t: 'chair', model: 'chair_outdoor', x: 6, y: 27, rot: 1 },
    { t: 'plant', model: 'umbrella', x: 7, y: 25 },
    { t: 'couch', model: 'bench_outdoor', x: 4, y: 29, rot: 2 },
    { t: 'plant', model: 'tree', x: 0, y: 24 },
    { t: 'plant', model: 'tree_pine', x: 11, y: 27 },
    // Along the walk: bushes, lamps, benches.
    { t: 'plant', model: 'bush', x: 16, y: 24 },
    { t: 'plant', model: 'bush', x: 22, y: 24 },
    { t: 'lamp', model: 'street_lamp', x: 16, y: 27 },
    { t: 'lamp', model: 'street_lamp', x: 22, y: 27 },
    { t: 'couch', model: 'bench_outdoor', x: 13, y: 25, rot: 0 },
    { t: 'plant', model: 'bin_outdoor', x: 15, y: 25 },
    // The fountain lawn.
    { t: 'plant', model: 'fountain', x: 27, y: 25 },
    { t: 'couch', model: 'bench_outdoor', x: 27, y: 29, rot: 2 },
    { t: 'plant', model: 'flowerbed', x: 24, y: 25 },
    { t: 'plant', model: 'flowerbed', x: 31, y: 25 },
    { t: 'plant', model: 'tree_birch', x: 34, y: 24 },
    { t: 'plant', model: 'tree', x: 37, y: 27 },
    { t: 'bookshelf', model: 'bike_rack', x: 24, y: 28 },
    ...fence,
    gate,
  ];
}

// Upstairs: a studio with a stage for talks, a piano, shelves and sofas.
function studio(): PropRecord[] {
  const y = GROUND_H;
  return [
    // The stairs back down, entered from below.
    { t: 'stairs', x: 2, y: y + 1, rot: 0, level: 0 },
    { t: 'rug', model: 'rug_large', x: 10, y: y + 4 },
    { t: 'spotlight', x: 11, y: y + 1, scope: 'floor' },
    ...[9, 11, 13, 15].map((x): PropRecord => ({ t: 'chair', model: 'chair', x, y: y + 7, rot: 2 })),
    ...[10, 12, 14].map((x): PropRecord => ({ t: 'chair', model: 'chair', x, y: y + 9, rot: 2 })),
    { t: 'bookshelf', model: 'piano', x: 19, y: y + 1 },
    { t: 'bookshelf', model: 'bookshelf_wide', x: 5, y: y + 1 },
    { t: 'bookshelf', x: 22, y: y + 1 },
    { t: 'couch', x: 19, y: y + 10, rot: 2 },
    { t: 'chair', model: 'armchair', x: 22, y: y + 8, rot: 1 },
    { t: 'lamp', x: 24, y: y + 10 },
    { t: 'couch', model: 'sofa_two', x: 2, y: y + 9, rot: 3 },
    { t: 'table', model: 'coffee_table', x: 4, y: y + 9, rot: 1 },
    { t: 'plant', x: 1, y: y + 12 },
    { t: 'plant', model: 'plant_medium', x: 24, y: y + 1 },
    { t: 'plant', model: 'plant_small', x: 8, y: y + 1 },
    { t: 'note', x: 6, y: y + 12, label: 'Studio', data: 'Step onto the stage to be heard by everybody on this floor.' },
  ];
}

function props(door: DemoDoor | null, owner: DemoOwner | null): PropRecord[] {
  return [...openPlan(owner), ...rooms(), ...lounge(), ...kitchen(), ...reception(), ...garden(door), ...studio()];
}

export function demoMap(door: DemoDoor | null = null, owner: DemoOwner | null = null): MapRecord {
  return {
    version: 1,
    theme: 'studio',
    w: DEMO_W,
    h: DEMO_H,
    walls: [...PLAN],
    floors: FLOORS.map((floor) => ({ ...floor })),
    props: props(door, owner),
    areas: areas(owner),
    spawn: { ...SPAWN },
  };
}
