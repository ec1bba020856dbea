// Props and desk items baked once into their own canvases (2 device pixels per
// world pixel) and kept in bounded caches, so the scene holds one texture per
// distinct picture.
import {
  deskDressing,
  facingOfRot,
  footprint,
  isSeatForeground,
  MODEL_TABLES,
  propModel,
  type ModelTables,
  type PropRecord,
} from '@zarn/world';
import { scaledCanvas, type CanvasFactory, type Context2D } from './canvas';
import { BoundedCache } from './lru';
import { drawGate, drawStage, drawStairs, type StairsDirection } from './procedural';
import type { ArtCanvas } from './sceneArt';
import { ScratchCanvas, type DrawnArea } from './scratch';
import type { SpritePainter } from './sprites';

export const BAKE_SCALE = 2;
const MARGIN = 64;

/** A baked picture: offsets from the prop's pixel origin (or the item's anchor), in world pixels. */
export interface BakedSprite {
  readonly canvas: ArtCanvas;
  readonly dx: number;
  readonly dy: number;
  readonly scale: number;
  /** Added to the origin's y to form the depth key (0 for items). */
  readonly depth: number;
}

const TINTS: Readonly<Record<string, string>> = { sage: '#c6d8cb', sand: '#ead9bd', clay: '#ddbab0', blue: '#b6ccd9' };
const FLAT_KINDS = new Set(['spotlight', 'rug']);

export class SpriteBaker {
  readonly props = new BoundedCache<BakedSprite | null>(512);
  readonly items = new BoundedCache<BakedSprite | null>(256);
  private readonly scratch: ScratchCanvas;

  constructor(
    private readonly make: CanvasFactory,
    private readonly tables: ModelTables = MODEL_TABLES,
  ) {
    this.scratch = new ScratchCanvas(make);
  }

  /** The prop as one picture, or null when its picture does not exist in the pack. */
  bakeProp(painter: SpritePainter, p: PropRecord, direction: StairsDirection = 'up', modelOverride?: string): BakedSprite | null {
    const model = modelOverride ?? propModel(p);
    const facing = facingOfRot(p.rot);
    const record = model === null ? null : painter.pack.catalogue.record(model, facing);
    const [a, o] = model !== null && isSeatForeground(model) && record ? record.footprint : footprint(p, this.tables);
    const key = [
      painter.pack.catalogue.id,
      p.t,
      model,
      facing,
      a,
      o,
      p.style,
      p.decor,
      p.monitor,
      p.materialColor,
      p.t === 'stairs' ? direction : '',
    ].join('\u0000');
    const cached = this.props.get(key);
    if (cached !== undefined) return cached;
    const baked = this.drawProp(painter, p, model, a, o, direction);
    this.props.set(key, baked);
    return baked;
  }

  private drawProp(
    painter: SpritePainter,
    p: PropRecord,
    model: string | null,
    a: number,
    o: number,
    direction: StairsDirection,
  ): BakedSprite | null {
    const W = a * 16;
    const H = o * 16;
    const facing = facingOfRot(p.rot);
    const cut = this.scratch.cut(W + 2 * MARGIN, H + 80, BAKE_SCALE, (ctx, area) => {
      if (p.t === 'gate' || p.t === 'stairs' || p.t === 'spotlight') {
        if (p.t === 'gate') drawGate(ctx, MARGIN, MARGIN, W, H);
        else if (p.t === 'stairs') drawStairs(ctx, MARGIN, MARGIN, W, H, p.style, direction);
        else drawStage(ctx, MARGIN, MARGIN, W, H);
        // The drawings reach beyond their footprint; the whole picture is looked at.
        area.add(0, 0, W + 2 * MARGIN, H + 80);
      } else if (model === null) return false;
      else if (!painter.styled && model.startsWith('tree')) {
        // The base pack's trees are drawn half as large again, still standing on their footprint's bottom centre.
        const grow = 1.5;
        const x = MARGIN + (W - W * grow) / 2;
        if (!painter.drawIntoFootprint(ctx, model, facing, x, MARGIN + H - H * grow, W * grow, H * grow, true, area)) return false;
      } else if (!painter.drawIntoFootprint(ctx, model, facing, MARGIN, MARGIN, W, H, true, area)) return false;
      if ((p.t === 'desk' || p.t === 'reception_desk') && model !== null) this.dress(ctx, area, painter, p, model, W, H);
      return true;
    });
    if (!cut) return null;
    return {
      canvas: cut.canvas,
      dx: cut.x / BAKE_SCALE - MARGIN,
      dy: cut.y / BAKE_SCALE - MARGIN,
      scale: BAKE_SCALE,
      depth: FLAT_KINDS.has(p.t) ? 0 : o * 16,
    };
  }

  /** The tabletop in canvas world pixels: its `top`, else the upper half of the picture. */
  private tabletop(painter: SpritePainter, model: string, p: PropRecord, W: number, H: number): [number, number, number, number] | null {
    const record = painter.pack.catalogue.record(model, facingOfRot(p.rot));
    if (!record) return null;
    const [x0, y0, x1, y1] = record.floor;
    const sx = W / (x1 - x0);
    const sy = H / (y1 - y0);
    const down = (Math.max(0, y1 - record.rect[3]) * H) / (y1 - y0);
    const left = MARGIN - x0 * sx;
    const top = MARGIN + down - y0 * sy;
    const t = record.top;
    return t
      ? [left + t[0] * sx, top + t[1] * sy, (t[2] - t[0]) * sx, (t[3] - t[1]) * sy]
      : [left, top, record.rect[2] * sx, (record.rect[3] * sy) / 2];
  }

  private dress(ctx: Context2D, area: DrawnArea, painter: SpritePainter, p: PropRecord, model: string, W: number, H: number): void {
    const top = this.tabletop(painter, model, p, W, H);
    if (!top) return;
    const [tx, ty, tw, th] = top;
    const facing = facingOfRot(p.rot);
    const at = (m: string, u: number, v: number, hint: number): void => {
      painter.drawAtPoint(ctx, m, facing, tx + u * tw, ty + v * th, hint, area);
    };
    if (painter.styled) {
      for (const item of deskDressing(p, (m) => painter.pack.catalogue.hasModel(m))) at(item.model, item.u, item.v, 8);
      return;
    }
    const tint = p.style !== undefined ? TINTS[p.style] : undefined;
    if (tint) {
      ctx.save();
      ctx.globalCompositeOperation = 'source-atop';
      ctx.globalAlpha = 0.42;
      ctx.fillStyle = tint;
      ctx.fillRect(MARGIN - 8, MARGIN - 48, W + 16, H + 56);
      ctx.restore();
    }
    if (p.monitor === 'laptop') at('laptop', 0.5, 0.8, 9);
    else if (p.monitor !== undefined) {
      const dual = p.monitor === 'dual';
      at('monitor', dual ? 0.36 : 0.5, 0.62, 9);
      if (dual) at('monitor', 0.66, 0.62, 9);
      at('keyboard', 0.5, 0.95, 8);
    }
    const decor = p.decor ?? '';
    if (decor.includes('plant')) at('desk_plant', 0.86, 0.6, 5);
    if (decor.includes('books')) at('books', 0.14, 0.7, 6);
  }

  /** A surface item: anchored at its bottom centre. */
  bakeItem(painter: SpritePainter, model: string, rot: number | undefined, colour: string | undefined): BakedSprite | null {
    const facing = facingOfRot(rot);
    const key = [painter.pack.catalogue.id, model, facing, colour ?? ''].join('\u0000');
    const cached = this.items.get(key);
    if (cached !== undefined) return cached;
    const picture = painter.look(model, facing);
    let baked: BakedSprite | null = null;
    if (picture) {
      const [, , w, h] = picture.record.rect;
      const span = picture.record.floor[2] - picture.record.floor[0];
      const s = painter.styled ? 0.5 : span > 0 ? 8 / span : 0.5;
      const width = Math.ceil(w * s);
      const height = Math.ceil(h * s);
      const { canvas, ctx } = scaledCanvas(this.make, width, height, BAKE_SCALE);
      ctx.drawImage(picture.source, picture.sx, picture.sy, w, h, width / 2 - (w * s) / 2, height - h * s, w * s, h * s);
      baked = { canvas, dx: -width / 2, dy: -height, scale: BAKE_SCALE, depth: 0 };
    }
    this.items.set(key, baked);
    return baked;
  }
}
