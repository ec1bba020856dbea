// Drawing from one loaded pack: model pictures into a footprint or at a point,
// floor tiles, wall pieces and thumbnails. Coordinates are world pixels on a
// context already scaled to its device pixels.
import {
  footprintPlacement,
  isCorrectedFountain,
  isLoweredTable,
  pointPlacement,
  thumbnailPlacement,
  type OrientationRecord,
  type SpriteFacing,
} from '@zarn/world';
import { context2d, type CanvasFactory, type Context2D } from './canvas';
import { flattenedFountain, loweredTable } from './corrections';
import type { MissingLog } from './missing';
import type { LoadedPack } from './packs';
import type { ArtCanvas } from './sceneArt';
import type { DrawnArea } from './scratch';

/** A model picture: its record and where its pixels are. */
export interface Picture {
  readonly record: OrientationRecord;
  readonly source: CanvasImageSource;
  readonly sx: number;
  readonly sy: number;
}

const TILE = 32;

export class SpritePainter {
  private readonly pictures = new Map<string, Picture | null>();

  constructor(
    readonly pack: LoadedPack,
    private readonly make: CanvasFactory,
    private readonly missing: MissingLog,
  ) {}

  get styled(): boolean {
    return this.pack.catalogue.styled;
  }

  /** The picture of a model facing one way, corrected once where the pack needs it; null when absent. */
  look(model: string, facing: SpriteFacing): Picture | null {
    const key = `${model}\u0000${facing}`;
    const cached = this.pictures.get(key);
    if (cached !== undefined) return cached;
    const { catalogue, objects } = this.pack;
    const record = catalogue.record(model, facing);
    let picture: Picture | null = null;
    if (record) {
      const id = catalogue.id;
      const drawn = catalogue.drawnRecord(model, facing) ?? record;
      const fixed = isLoweredTable(id, model)
        ? loweredTable(this.make, objects, drawn)
        : isCorrectedFountain(id, model)
          ? flattenedFountain(this.make, objects, drawn)
          : null;
      picture = fixed ? { record, source: fixed, sx: 0, sy: 0 } : { record, source: objects, sx: record.rect[0], sy: record.rect[1] };
    } else {
      this.missing.note('model', `${model} ${facing}`);
    }
    this.pictures.set(key, picture);
    return picture;
  }

  private blit(ctx: Context2D, p: Picture, x: number, y: number, w: number, h: number, area?: DrawnArea): void {
    ctx.drawImage(p.source, p.sx, p.sy, p.record.rect[2], p.record.rect[3], x, y, w, h);
    area?.add(x, y, w, h);
  }

  /**
   * The picture's floor box stretched onto the rectangle; `stand` keeps
   * pictures whose box reaches below them on the footprint. The rectangle
   * drawn is added to `area` when given.
   */
  drawIntoFootprint(
    ctx: Context2D,
    model: string,
    facing: SpriteFacing,
    X: number,
    Y: number,
    W: number,
    H: number,
    stand = false,
    area?: DrawnArea,
  ): boolean {
    const p = this.look(model, facing);
    const r = p && footprintPlacement(p.record, X, Y, W, H, stand);
    if (!p || !r) return false;
    this.blit(ctx, p, r[0], r[1], r[2], r[3], area);
    return true;
  }

  /** A small item centred on x with its bottom at y. */
  drawAtPoint(ctx: Context2D, model: string, facing: SpriteFacing, x: number, y: number, widthHint: number, area?: DrawnArea): boolean {
    const p = this.look(model, facing);
    if (!p) return false;
    const r = pointPlacement(p.record, x, y, widthHint, this.styled);
    this.blit(ctx, p, r[0], r[1], r[2], r[3], area);
    return true;
  }

  floorExists(name: string): boolean {
    return this.pack.catalogue.floorIndex(name) !== null;
  }

  /** Tiles a floor over a cell rectangle, one 16 × 16 tile per cell. */
  drawFloor(ctx: Context2D, name: string, cx: number, cy: number, cw: number, ch: number): boolean {
    const index = this.pack.catalogue.floorIndex(name);
    if (index === null) {
      this.missing.note('floor', name);
      return false;
    }
    for (let y = cy; y < cy + ch; y++) {
      for (let x = cx; x < cx + cw; x++) ctx.drawImage(this.pack.floors, index * TILE, 0, TILE, TILE, x * 16, y * 16, 16, 16);
    }
    return true;
  }

  wallExists(name: string): boolean {
    return this.pack.walls !== null && this.pack.catalogue.wallPiece(name) !== null;
  }

  /** Size of a wall piece in sheet pixels. */
  wallSize(name: string): [number, number] | null {
    const r = this.pack.catalogue.wallPiece(name);
    return r ? [r[2], r[3]] : null;
  }

  drawWall(ctx: Context2D, name: string, x: number, y: number, w: number, h: number): boolean {
    const r = this.pack.catalogue.wallPiece(name);
    if (!r || !this.pack.walls) {
      this.missing.note('wall piece', name);
      return false;
    }
    ctx.drawImage(this.pack.walls, r[0], r[1], r[2], r[3], x, y, w, h);
    return true;
  }

  /** The front picture scaled to fit a box, by a whole factor when it can. */
  thumbnail(model: string, box = 56): ArtCanvas | null {
    const p = this.look(model, 'front');
    if (!p) return null;
    const [, , w, h] = p.record.rect;
    const canvas = this.make(box, box);
    const ctx = context2d(canvas);
    ctx.imageSmoothingEnabled = false;
    const r = thumbnailPlacement(w, h, box);
    this.blit(ctx, p, r[0], r[1], r[2], r[3]);
    return canvas;
  }
}
