// Records of one office map: the wire records are the contract's; cells are
// 16 world pixels, the origin is the top-left corner, y grows down.
export type {
  AccessMode,
  AreaAccess,
  AreaKind,
  AreaRecord,
  CellPoint,
  MapRecord,
  PixelRect,
  PropKind,
  PropRecord,
  SavedMap,
  StoreyRecord,
  Theme,
  WallEdges,
} from '@zarn/contract';

export const CELL = 16;
