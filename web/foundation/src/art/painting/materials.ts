// What a map's areas and walls are made of: floor colours and tiles per area
// material, and the wall material seen on the face above a row.
import type { AreaRecord, Catalogue, MapRecord } from '@zarn/world';

export interface FloorMaterial {
  readonly colour: string;
  readonly fallbackTile: string;
  readonly packTile: string;
}

export const FLOOR_MATERIALS: Readonly<Record<string, FloorMaterial>> = {
  wood_light: { colour: '#eadfc9', fallbackTile: 'wood_light', packTile: 'oak_planks' },
  wood_warm: { colour: '#e5d7bf', fallbackTile: 'wood_light', packTile: 'herringbone_oak' },
  carpet_blue: { colour: '#d5dee4', fallbackTile: 'carpet_blue', packTile: 'carpet_navy' },
  carpet_teal: { colour: '#dce5df', fallbackTile: 'carpet_sage', packTile: 'carpet_sage' },
  carpet_green: { colour: '#dce4d5', fallbackTile: 'carpet_sage', packTile: 'carpet_sage' },
  carpet_plum: { colour: '#e5dfdf', fallbackTile: 'carpet_beige', packTile: 'carpet_terracotta' },
  tile_light: { colour: '#eee9dd', fallbackTile: 'tile_light', packTile: 'kitchen_tile' },
  concrete: { colour: '#deded7', fallbackTile: 'concrete', packTile: 'concrete_polished' },
  grass: { colour: '#aabf9e', fallbackTile: 'grass', packTile: 'grass' },
  paving: { colour: '#e4dfd2', fallbackTile: 'paving', packTile: 'paving_stone' },
};

export const floorMaterial = (area: AreaRecord): FloorMaterial =>
  area.kind === 'outdoor'
    ? (FLOOR_MATERIALS.grass as FloorMaterial)
    : ((area.floor !== undefined ? FLOOR_MATERIALS[area.floor] : undefined) ?? (FLOOR_MATERIALS.wood_light as FloorMaterial));

const MEETING = /board|horizon|aurora|meet/;

const OFFICE_CARPETS: Readonly<Record<string, string>> = {
  carpet_teal: 'carpet_1',
  carpet_green: 'carpet_1',
  carpet_blue: 'carpet_2',
  carpet_plum: 'carpet_3',
};

/** The pack's own floor for an area, chosen by what the area is; null when the pack has none that fits. */
export function packFloor(area: AreaRecord, catalogue: Catalogue): string | null {
  const id = area.id.toLowerCase();
  let name: string;
  if (area.kind === 'outdoor' || area.floor === 'grass') name = 'grass';
  else if (id.includes('terrace') || id === 'garden-lounge') name = 'deck';
  else if (area.floor === 'paving') name = 'paving';
  else if (area.kind === 'room') {
    if (id.startsWith('office')) name = OFFICE_CARPETS[area.floor ?? ''] ?? 'floor_office';
    else if (MEETING.test(id)) name = 'floor_meeting';
    else name = 'floor_office';
  } else if (area.kind === 'desks') name = 'floor_desks';
  else if (area.kind === 'reception') name = 'floor_reception';
  else if (id.includes('kitchen')) name = 'floor_kitchen';
  else if (area.audio === 'zone') name = 'floor_lounge';
  else name = 'floor_main';
  if (catalogue.floorIndex('floor_main') !== null && catalogue.floorIndex(name) !== null) return name;
  const preferred = floorMaterial(area).packTile;
  return catalogue.floorIndex(preferred) !== null ? preferred : null;
}

export const isWallCell = (map: MapRecord, x: number, y: number): boolean => map.walls[y]?.[x] === '#';

const contains = (a: AreaRecord, x: number, y: number): boolean => x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;

const KIND_RANK: Readonly<Record<string, number>> = { room: 0, zone: 1, outdoor: 3 };

/** The area a cell shows: rooms over zones over other kinds over outdoor ground, the smaller among equals. */
function areaForWall(map: MapRecord, x: number, y: number): AreaRecord | null {
  let best: AreaRecord | null = null;
  for (const a of map.areas) {
    if (!contains(a, x, y)) continue;
    if (!best) {
      best = a;
      continue;
    }
    const ra = KIND_RANK[a.kind] ?? 2;
    const rb = KIND_RANK[best.kind] ?? 2;
    if (ra < rb || (ra === rb && a.w * a.h < best.w * best.h)) best = a;
  }
  return best;
}

const WALL_ALIASES: Readonly<Record<string, readonly string[]>> = {
  wall_main: ['plaster_cream'],
  wall_accent: ['plaster_sage'],
  wall_meeting: ['plaster_navy'],
  wall_kitchen: ['brick_red'],
  wall_exterior: ['exterior_stucco'],
  wall_reception: ['wall_accent', 'wood_panel'],
};

/** A wall material the pack can draw: the name, its aliases, then wall_main, then plaster_cream. */
export function resolveWall(name: string, catalogue: Catalogue): string {
  for (const n of [name, ...(WALL_ALIASES[name] ?? []), 'wall_main', 'plaster_cream']) if (catalogue.wallPiece(n)) return n;
  return 'plaster_cream';
}

/** The material of the wall whose face looks down onto row y + 1, before resolving. */
export function wallKind(map: MapRecord, x: number, y: number, catalogue: Catalogue): string {
  const rooms = (cx: number, cy: number): AreaRecord[] => map.areas.filter((a) => a.kind === 'room' && contains(a, cx, cy));
  const above = rooms(x, y - 1);
  if (above.some((a) => MEETING.test(a.id.toLowerCase())) && catalogue.wallPiece('glass_partition') && rooms(x, y + 1).length === 0) {
    return 'glass_partition';
  }
  const below = y + 1 < map.h ? areaForWall(map, x, y + 1) : null;
  if (!below || below.kind === 'outdoor' || below.floor === 'grass' || below.floor === 'paving') return 'wall_exterior';
  const id = below.id.toLowerCase();
  if (below.kind === 'room') return id.startsWith('office') ? 'wall_accent' : MEETING.test(id) ? 'wall_meeting' : 'wall_accent';
  if (id.includes('kitchen')) return 'wall_kitchen';
  if (below.kind === 'reception') return 'wall_reception';
  return 'wall_main';
}

export function wallMaterial(map: MapRecord, x: number, y: number, catalogue: Catalogue): string {
  return resolveWall(wallKind(map, x, y, catalogue), catalogue);
}

export const isMeetingWall = (m: string): boolean => m === 'wall_meeting' || m === 'plaster_navy';
export const isKitchenBrick = (m: string): boolean => m === 'wall_kitchen' || m === 'brick_red';
export const isExteriorWall = (m: string): boolean => m === 'wall_exterior' || m === 'exterior_stucco';
export const isGlass = (m: string): boolean => m === 'glass_partition';
