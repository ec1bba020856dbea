// Packing a composed sheet: every frame cropped to its opaque pixels and
// placed on shelves of one texture at most 512 pixels wide, so a character
// costs the pixels it shows rather than its empty cells.
import type { Texture } from 'pixi.js';
import type { Animation, Character } from './character';
import type { ManifestAction } from './manifest';
import { context2d, type Box, type CanvasFactory, type PaintCanvas, type Picture, type TextureKit } from './paint';

export const PACK_WIDTH = 512;
const GAP = 1;

/** The opaque pixels' bounding box inside one cell of RGBA `data` (row stride `stride` pixels); an empty cell is 1 × 1 at 0, 0. */
export function opaqueBox(data: Uint8ClampedArray, stride: number, cell: Box): Box {
  let left = cell.w;
  let top = cell.h;
  let right = -1;
  let bottom = -1;
  for (let y = 0; y < cell.h; y += 1) {
    const row = ((cell.y + y) * stride + cell.x) * 4;
    for (let x = 0; x < cell.w; x += 1) {
      if ((data[row + x * 4 + 3] ?? 0) === 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  return right < 0 ? { x: 0, y: 0, w: 1, h: 1 } : { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

/** Shelf placement, tallest first, 1-pixel gaps; returns each box's position (in input order) and the height used. */
export function shelfPack(sizes: readonly { readonly w: number; readonly h: number }[], width = PACK_WIDTH) {
  const order = sizes.map((_, index) => index).sort((a, b) => (sizes[b]?.h ?? 0) - (sizes[a]?.h ?? 0) || a - b);
  const places: { x: number; y: number }[] = sizes.map(() => ({ x: 0, y: 0 }));
  let x = 0;
  let y = 0;
  let shelf = 0;
  for (const index of order) {
    const size = sizes[index];
    if (size === undefined) continue;
    if (x > 0 && x + size.w > width) {
      y += shelf + GAP;
      x = 0;
      shelf = 0;
    }
    places[index] = { x, y };
    x += size.w + GAP;
    shelf = Math.max(shelf, size.h);
  }
  return { places, height: y + shelf };
}

export interface SheetLayout {
  readonly frame: readonly [number, number];
  readonly facings: number;
  readonly actions: readonly ManifestAction[];
}

export interface PackedCharacter<P = Picture> {
  readonly character: Character;
  /** The packed picture the textures are cut from. */
  readonly texture: P;
}

/** Where a character of this frame size stands on the map: 48 world pixels for detailed 96-pixel frames, else the 18 × 26 figure's size. */
export function standingOf(frame: readonly [number, number], detailed: boolean) {
  const large = detailed && frame[0] === 96;
  return {
    anchor: [frame[0] / 2, large ? (frame[1] * 60) / 64 : (frame[1] * 24) / 26] as const,
    worldWidth: large ? 48 : 18,
  };
}

const REQUIRED = ['idle', 'walk', 'run'];

export function usable(animations: ReadonlyMap<string, Animation>, required: readonly string[] = REQUIRED): boolean {
  return required.every((name) => animations.get(name)?.frames.some((facing) => facing.length > 0) ?? false);
}

/** One frame of a packed sheet: its action and facing, its opaque box inside the cell and its place in the texture. */
export interface PackedCell {
  readonly action: number;
  readonly facing: number;
  readonly box: Box;
  readonly place: { readonly x: number; readonly y: number };
}

/** A sheet's frames cropped and packed: the texture's picture and where each frame went. */
export interface PackedPixels<P> {
  readonly texture: P;
  readonly cells: readonly PackedCell[];
}

/** Crops every frame of the sheet to its opaque pixels and packs them onto one canvas (no textures yet). */
export function packPixels(sheet: PaintCanvas, layout: SheetLayout, createCanvas: CanvasFactory): PackedPixels<PaintCanvas> {
  const [width, height] = layout.frame;
  const pixels = context2d(sheet).getImageData(0, 0, sheet.width, sheet.height).data;
  const cells: { action: number; facing: number; box: Box; source: Box }[] = [];
  layout.actions.forEach((action, actionIndex) => {
    for (let facing = 0; facing < layout.facings; facing += 1) {
      for (let frame = 0; frame < action.frames; frame += 1) {
        const source = { x: frame * width, y: (actionIndex * layout.facings + facing) * height, w: width, h: height };
        const inside = source.x + width <= sheet.width && source.y + height <= sheet.height;
        cells.push({
          action: actionIndex,
          facing,
          source,
          box: inside ? opaqueBox(pixels, sheet.width, source) : { x: 0, y: 0, w: 1, h: 1 },
        });
      }
    }
  });
  const { places, height: used } = shelfPack(cells.map((cell) => cell.box));
  const texture = createCanvas(PACK_WIDTH, Math.max(used, 1));
  const paint = context2d(texture);
  paint.imageSmoothingEnabled = false;
  const packed: PackedCell[] = [];
  cells.forEach((cell, index) => {
    const place = places[index];
    if (place === undefined) return;
    paint.drawImage(
      sheet as CanvasImageSource,
      cell.source.x + cell.box.x,
      cell.source.y + cell.box.y,
      cell.box.w,
      cell.box.h,
      place.x,
      place.y,
      cell.box.w,
      cell.box.h,
    );
    packed.push({ action: cell.action, facing: cell.facing, box: cell.box, place });
  });
  return { texture, cells: packed };
}

/** The character of packed frames, its textures cut from the packed picture; null when it lacks idle, walk or run. */
export function packedCharacter<P extends Picture>(
  packed: PackedPixels<P>,
  layout: SheetLayout,
  detailed: boolean,
  kit: TextureKit,
): PackedCharacter<P> | null {
  const textures = kit.sheet(packed.texture, false);
  const frames = layout.actions.map(() => Array.from({ length: layout.facings }, (): Texture[] => []));
  for (const cell of packed.cells) {
    frames[cell.action]?.[cell.facing]?.push(
      textures.frame({ ...cell.place, w: cell.box.w, h: cell.box.h }, layout.frame, [cell.box.x, cell.box.y]),
    );
  }
  const animations = new Map<string, Animation>();
  layout.actions.forEach((action, index) => {
    animations.set(action.name, { fps: action.fps, loop: action.loop, frames: frames[index] ?? [] });
  });
  if (!usable(animations)) {
    textures.destroy();
    return null;
  }
  const standing = standingOf(layout.frame, detailed);
  return {
    character: { animations, cell: layout.frame, anchor: standing.anchor, worldWidth: standing.worldWidth },
    texture: packed.texture,
  };
}

/** The sheet's frames packed into one texture; null when the sheet lacks idle, walk or run. */
export function packSheet(
  sheet: PaintCanvas,
  layout: SheetLayout,
  detailed: boolean,
  deps: { createCanvas: CanvasFactory; kit: TextureKit },
): PackedCharacter | null {
  const packed = packPixels(sheet, layout, deps.createCanvas);
  return packedCharacter({ cells: packed.cells, texture: packed.texture as unknown as Picture }, layout, detailed, deps.kit);
}
