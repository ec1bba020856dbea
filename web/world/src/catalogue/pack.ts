// The sprite pack table as the art program writes it: per model and facing an
// orientation record, the floor tiles, the wall pieces and the catalogue.
// All numbers are sheet pixels; the packs draw 32 sheet pixels per cell.
import type { Theme } from '../map/types';
import { SPRITE_FACINGS, type SpriteFacing } from '../movement/seats';

export type Box = readonly [number, number, number, number];

export interface SeatRecord {
  /** From the bottom centre of the seat cell to the sitting point, in picture pixels. */
  readonly offset: readonly [number, number];
  /** Model id of the picture drawn over a seated person. */
  readonly fg?: string;
}

export interface OrientationRecord {
  /** [x, y, w, h] of the picture in the objects sheet. */
  readonly rect: Box;
  /** [x0, y0, x1, y1] in picture coordinates: the part that stands exactly on the footprint. */
  readonly floor: Box;
  /** Cells for this facing; [0, 0] for surface items. */
  readonly footprint: readonly [number, number];
  /** [x0, y0, x1, y1]: the usable tabletop in picture coordinates. */
  readonly top?: Box;
  readonly seat?: SeatRecord;
}

export type Placement = 'floor' | 'surface' | 'wall';

export interface CatalogEntry {
  readonly category: string;
  readonly placement: Placement;
  readonly label?: string;
  readonly base?: string;
  readonly colour?: string | null;
}

export interface PackTable {
  readonly objects: Readonly<Record<string, Partial<Record<SpriteFacing, OrientationRecord>>>>;
  /** Floor tile name -> index of its 32 × 32 tile in the floors sheet. */
  readonly floors: Readonly<Record<string, number>>;
  /** Wall piece name -> [x, y, w, h] in the walls sheet. */
  readonly walls: Readonly<Record<string, Box>>;
  readonly catalog: Readonly<Record<string, CatalogEntry>>;
  readonly version: string;
}

export type PackId = 'base' | 'lavender' | 'oak' | 'loft';
export const STYLE_PACKS: readonly PackId[] = ['lavender', 'oak', 'loft'];

/** The pack a theme is drawn with once it is loaded. */
export function packForTheme(theme: Theme | undefined): PackId {
  switch (theme) {
    case 'classic':
      return 'base';
    case 'oak':
      return 'oak';
    case 'loft':
      return 'loft';
    default:
      // "studio", "tech" and an absent theme.
      return 'lavender';
  }
}

/** Every theme but "classic" shows detailed characters. */
export const studioLook = (theme: Theme | undefined): boolean => theme !== 'classic';

/** `rot` 0..3 selects front, left, back, right. */
export function facingOfRot(rot: number | undefined): SpriteFacing {
  const r = ((Math.trunc(rot ?? 0) % 4) + 4) % 4;
  return SPRITE_FACINGS[r] ?? 'front';
}

export type { SpriteFacing };
