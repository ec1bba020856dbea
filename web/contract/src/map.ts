// Records of one office map as the service sends them (`hello`, `map`) and as
// the editor saves them. Cells are 16 world pixels; the origin is the top-left
// corner, y grows down. The world model (@zarn/world) builds its grids from
// these records and checks their content as it does.
import { Refusal, type Decoder } from './decode';
import { isPlainObject } from './util/plainObject';

export type Theme = 'studio' | 'oak' | 'loft' | 'classic' | 'tech';

export type PropKind =
  | 'desk'
  | 'chair'
  | 'table'
  | 'couch'
  | 'plant'
  | 'bookshelf'
  | 'coffee'
  | 'whiteboard'
  | 'rug'
  | 'lamp'
  | 'reception_desk'
  | 'note'
  | 'embed'
  | 'image'
  | 'portal'
  | 'gate'
  | 'spotlight'
  | 'stairs'
  | 'item';

export type AreaKind = 'room' | 'zone' | 'outdoor' | 'desks' | 'reception';

export type AccessMode = 'open' | 'members' | 'admins' | 'office';

export interface CellPoint {
  x: number;
  y: number;
}

export interface PropRecord {
  t: PropKind;
  model?: string;
  x: number;
  y: number;
  dx?: number;
  dy?: number;
  rot?: number;
  w?: number;
  h?: number;
  label?: string;
  data?: string;
  to?: CellPoint;
  space?: string;
  guests?: boolean;
  join?: boolean;
  level?: number;
  scope?: 'floor';
  style?: string;
  decor?: string;
  monitor?: string;
  materialColor?: string;
  assign?: number;
}

export interface AreaAccess {
  mode: AccessMode;
  users?: number[];
}

export interface AreaRecord {
  id: string;
  name: string;
  kind: AreaKind;
  x: number;
  y: number;
  w: number;
  h: number;
  floor?: string;
  audio?: 'zone' | 'silent';
  access?: AreaAccess;
  capacity?: number;
  purpose?: 'meeting' | 'cowork';
  games?: boolean;
}

export interface StoreyRecord {
  name: string;
  y: number;
  h: number;
}

/** Thin walls on grid lines: `h` has h+1 rows of w characters, `v` h rows of w+1. */
export interface WallEdges {
  h: string[];
  v: string[];
}

export type PixelRect = [x: number, y: number, w: number, h: number];

export interface MapRecord {
  version?: unknown;
  theme?: Theme;
  tile?: number;
  w: number;
  h: number;
  walls: string[];
  wallEdges?: WallEdges;
  floors?: StoreyRecord[];
  props: PropRecord[];
  areas: AreaRecord[];
  spawn: CellPoint;
  solid?: string[];
  boxes?: PixelRect[];
}

/** The map as the editor posts it back: derived fields and `tile` left out. */
export interface SavedMap {
  version?: unknown;
  theme?: Theme;
  w: number;
  h: number;
  walls: string[];
  wallEdges?: WallEdges;
  floors?: StoreyRecord[];
  props: PropRecord[];
  areas: AreaRecord[];
  spawn: CellPoint;
}

const positiveSize = (value: unknown): value is number => typeof value === 'number' && Number.isSafeInteger(value) && value > 0;

/** Far larger than any office; bounds the grids a map can make the page or the service build. */
export const MAX_MAP_CELLS = 1_000_000;

/**
 * Enough of a map record for the world to build its grids from: a positive
 * size of at most MAX_MAP_CELLS cells and the walls, props and areas lists.
 * Their entries are the world model's to check.
 */
export const mapRecord: Decoder<MapRecord> = (input) => {
  if (!isPlainObject(input)) return new Refusal('map');
  const { w, h } = input;
  if (!positiveSize(w) || !positiveSize(h) || w * h > MAX_MAP_CELLS) return new Refusal('map');
  if (!Array.isArray(input['walls']) || !Array.isArray(input['props']) || !Array.isArray(input['areas'])) return new Refusal('map');
  return input as unknown as MapRecord;
};
