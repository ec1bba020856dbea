// What the scene renderer takes from the sprite catalogue and the map painter:
// for one installed map, the floor picture and every depth-sorted picture
// (furniture, seat foregrounds, desk items, wall strips), already baked.
// The renderer turns each canvas into one texture and sorts the pieces by
// their depth key; it never reads the sprite packs itself.
import type { MapRecord, Theme } from '@zarn/contract';
import type { SeatGeometry } from '@zarn/world';

export type ArtCanvas = HTMLCanvasElement | OffscreenCanvas;

/** One baked picture placed in the world. */
export interface SceneryPiece {
  readonly canvas: ArtCanvas;
  /** Top-left corner of the picture in world pixels. */
  readonly x: number;
  readonly y: number;
  /** Size in world pixels (the canvas holds `scale` device pixels per world pixel). */
  readonly width: number;
  readonly height: number;
  /** Depth key in the entity layer: larger is drawn in front. */
  readonly depth: number;
  /** A person standing on this piece's cells is drawn in front of it. */
  readonly low: boolean;
  /** Index of the prop it comes from in `map.props`; -1 for wall strips. */
  readonly prop: number;
  readonly role: 'prop' | 'seat-foreground' | 'item' | 'wall';
}

/** The art of one installed map. */
export interface MapArt {
  /** Floors (and the classic theme's walls) as one picture, at `scale` device pixels per world pixel, covering the whole map from (0, 0). */
  readonly floor: ArtCanvas;
  readonly scale: number;
  readonly pieces: readonly SceneryPiece[];
  /** Whether the theme's own pack drew it (false while a style pack is still loading and the base pack stands in). */
  readonly packReady: boolean;
}

/** The catalogue and the painter as the renderer sees them. */
export interface SceneArt {
  /** Bakes and paints a map for a theme with the best pack loaded now; starts loading the theme's pack. */
  paint(map: MapRecord, theme: Theme): MapArt;
  /** Called once when a style pack that was loading becomes ready, so the renderer installs the same map again. */
  onPackReady(callback: () => void): () => void;
  /** True for every theme except "classic": characters use the detailed look. */
  studioLook(theme: Theme): boolean;
  /** Seat records of the pack the theme is drawn with now; undefined before any pack has loaded. */
  seats(theme: Theme): SeatGeometry | undefined;
}
