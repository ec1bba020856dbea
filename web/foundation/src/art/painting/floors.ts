// The floor picture of the sprite themes: area floors from the pack's tiles,
// shadows under furniture and walls, lamp light and daylight, rugs, and for
// the full picture the scenery on top.
import { cellHash, facingOfRot, footprint, MODEL_TABLES, type AreaRecord, type MapRecord, type ModelTables } from '@zarn/world';
import { scaledCanvas, type CanvasFactory, type Context2D } from '../canvas';
import type { ArtCanvas, SceneryPiece } from '../sceneArt';
import type { SpritePainter } from '../sprites';
import { floorMaterial, isWallCell, packFloor } from './materials';
import type { DaylightWindow } from './walls';

const NO_SHADOW = new Set(['rug', 'whiteboard', 'note', 'image', 'embed', 'portal', 'spotlight']);
const LAMPS = new Set(['floor_lamp', 'street_lamp', 'table_lamp', 'desk_lamp']);

export interface LightPreset {
  readonly rgb: readonly [number, number, number];
  readonly alpha: number;
  readonly daylight: number;
}
export const WARM_LIGHT: LightPreset = { rgb: [255, 232, 186], alpha: 0.26, daylight: 0.13 };

export interface FloorOptions {
  readonly scale: number;
  /** Daylight falls under these windows. */
  readonly daylight?: readonly DaylightWindow[];
  /** Scenery drawn on top, for the full picture. */
  readonly furniture?: readonly SceneryPiece[];
  readonly light?: LightPreset;
  readonly tables?: ModelTables;
}

/** The area's floor region: its rectangle, and for indoor areas a little of the block walls along its edges. */
function clipRegion(ctx: Context2D, map: MapRecord, a: AreaRecord): void {
  ctx.beginPath();
  ctx.rect(a.x * 16, a.y * 16, a.w * 16, a.h * 16);
  if (a.kind !== 'outdoor') {
    const wall = (x: number, y: number): boolean => isWallCell(map, x, y);
    for (let x = a.x; x < a.x + a.w; x++) {
      if (!wall(x, a.y) && wall(x, a.y - 1)) ctx.rect(x * 16, a.y * 16 - 8, 16, 8);
      const b = a.y + a.h - 1;
      if (!wall(x, b) && wall(x, b + 1)) ctx.rect(x * 16, (b + 1) * 16, 16, 8);
    }
    for (let y = a.y; y < a.y + a.h; y++) {
      if (!wall(a.x, y) && wall(a.x - 1, y)) ctx.rect(a.x * 16 - 8, y * 16, 8, 16);
      const r = a.x + a.w - 1;
      if (!wall(r, y) && wall(r + 1, y)) ctx.rect((r + 1) * 16, y * 16, 8, 16);
    }
    const corners: [number, number, number, number][] = [
      [a.x, a.y, -1, -1],
      [a.x + a.w - 1, a.y, 1, -1],
      [a.x, a.y + a.h - 1, -1, 1],
      [a.x + a.w - 1, a.y + a.h - 1, 1, 1],
    ];
    for (const [cx, cy, sx, sy] of corners) {
      if (!wall(cx, cy) && wall(cx + sx, cy) && wall(cx, cy + sy) && wall(cx + sx, cy + sy)) {
        ctx.rect(sx < 0 ? cx * 16 - 8 : (cx + 1) * 16, sy < 0 ? cy * 16 - 8 : (cy + 1) * 16, 8, 8);
      }
    }
  }
  ctx.clip();
}

function paintArea(ctx: Context2D, map: MapRecord, a: AreaRecord, painter: SpritePainter): void {
  const material = floorMaterial(a);
  ctx.save();
  clipRegion(ctx, map, a);
  ctx.fillStyle = material.colour;
  ctx.fillRect(a.x * 16 - 8, a.y * 16 - 8, a.w * 16 + 16, a.h * 16 + 16);
  const tile = packFloor(a, painter.pack.catalogue) ?? (painter.floorExists(material.fallbackTile) ? material.fallbackTile : null);
  if (tile) painter.drawFloor(ctx, tile, a.x - 1, a.y - 1, a.w + 2, a.h + 2);
  if (a.kind === 'outdoor' && tile === 'grass' && painter.floorExists('grass_flowers')) {
    for (let y = a.y; y < a.y + a.h; y++) {
      for (let x = a.x; x < a.x + a.w; x++) if (cellHash(x, y) % 11 === 0) painter.drawFloor(ctx, 'grass_flowers', x, y, 1, 1);
    }
  }
  ctx.restore();
  if (a.audio === 'zone') {
    ctx.strokeStyle = '#8caa922f';
    ctx.lineWidth = 0.5;
    ctx.strokeRect(a.x * 16 + 0.5, a.y * 16 + 0.5, a.w * 16 - 1, a.h * 16 - 1);
  }
}

/** Shadows are drawn sharp on a layer of their own and laid on the floor once, blurred. */
function paintShadows(
  make: CanvasFactory,
  ctx: Context2D,
  map: MapRecord,
  painter: SpritePainter,
  tables: ModelTables,
  scale: number,
): void {
  const { canvas: layer, ctx: s } = scaledCanvas(make, map.w * 16, map.h * 16, scale);
  if (!painter.styled) {
    s.fillStyle = 'rgba(30,36,50,0.22)';
    for (const p of map.props) {
      if (NO_SHADOW.has(p.t) || p.t === 'item') continue;
      const [fw, fh] = footprint(p, tables);
      const ox = p.x * 16 + (p.dx ?? 0);
      const oy = p.y * 16 + (p.dy ?? 0);
      const W = fw * 16;
      const H = fh * 16;
      s.beginPath();
      if (p.t === 'plant' || p.t === 'lamp') s.ellipse(ox + W / 2 + 1, oy + H - 3, 0.36 * W, 3.2, 0, 0, Math.PI * 2);
      else s.roundRect(ox + 1.5, oy + 3, W - 1, H - 1.5, 2);
      s.fill();
    }
  }
  s.fillStyle = 'rgba(30,36,50,0.16)';
  for (let y = 0; y < map.h; y++) {
    for (let x = 0; x < map.w; x++) {
      if (!isWallCell(map, x, y)) continue;
      if (!isWallCell(map, x, y + 1) && y + 1 < map.h) s.fillRect(x * 16 - 1, (y + 1) * 16, 18, 3.2);
      if (!isWallCell(map, x + 1, y) && x + 1 < map.w) s.fillRect((x + 1) * 16, y * 16, 2.2, 16);
    }
  }
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.filter = `blur(${1.6 * scale}px)`;
  ctx.drawImage(layer, 0, 0);
  ctx.restore();
}

function paintLight(ctx: Context2D, map: MapRecord, daylight: readonly DaylightWindow[], light: LightPreset): void {
  const [r, g, b] = light.rgb;
  ctx.save();
  ctx.globalCompositeOperation = 'screen';
  for (const p of map.props) {
    if (p.model === undefined || !LAMPS.has(p.model)) continue;
    const cx = p.x * 16 + (p.dx ?? 0) + 8;
    const cy = p.y * 16 + (p.dy ?? 0) + 13;
    const radius = p.model === 'street_lamp' ? 34 : 28;
    ctx.save();
    ctx.translate(cx, cy);
    ctx.scale(1, 0.7);
    const glow = ctx.createRadialGradient(0, 0, 0, 0, 0, radius);
    glow.addColorStop(0, `rgba(${r},${g},${b},${light.alpha})`);
    glow.addColorStop(0.5, `rgba(${r},${g},${b},${light.alpha * 0.45})`);
    glow.addColorStop(1, `rgba(${r},${g},${b},0)`);
    ctx.fillStyle = glow;
    ctx.beginPath();
    ctx.arc(0, 0, radius, 0, Math.PI * 2);
    ctx.fill();
    ctx.restore();
  }
  ctx.fillStyle = `rgba(255,250,232,${light.daylight})`;
  for (const w of daylight) {
    const x0 = w.x * 16 + 3;
    const x1 = (w.x + 1) * 16 - 3;
    const y0 = (w.y + 1) * 16;
    const slant = 1.6 * 16;
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y0);
    ctx.lineTo(x1 + slant, y0 + 48);
    ctx.lineTo(x0 + slant, y0 + 48);
    ctx.closePath();
    ctx.fill();
  }
  ctx.restore();
}

/** Floors of a sprite theme: w×16 by h×16 world pixels at `scale` device pixels each. */
export function bakeFloors(make: CanvasFactory, map: MapRecord, painter: SpritePainter, options: FloorOptions): ArtCanvas {
  const tables = options.tables ?? MODEL_TABLES;
  const { canvas, ctx } = scaledCanvas(make, map.w * 16, map.h * 16, options.scale);
  ctx.fillStyle = '#aabf9e';
  ctx.fillRect(0, 0, map.w * 16, map.h * 16);
  ctx.fillStyle = '#252a3d';
  for (let y = 0; y < map.h; y++) {
    const row = map.walls[y] ?? '';
    let x = 0;
    while (x < map.w) {
      if (row[x] !== ' ') {
        x++;
        continue;
      }
      const start = x;
      while (x < map.w && row[x] === ' ') x++;
      ctx.fillRect(start * 16, y * 16, (x - start) * 16, 16);
    }
  }
  for (const a of map.areas) paintArea(ctx, map, a, painter);
  paintShadows(make, ctx, map, painter, tables, options.scale);
  if (painter.pack.walls !== null) paintLight(ctx, map, options.daylight ?? [], options.light ?? WARM_LIGHT);
  ctx.save();
  ctx.globalAlpha = 0.65;
  for (const p of map.props) {
    if (p.t !== 'rug') continue;
    const [fw, fh] = footprint(p, tables);
    painter.drawIntoFootprint(
      ctx,
      p.model ?? 'rug_large',
      facingOfRot(p.rot),
      p.x * 16 + (p.dx ?? 0),
      p.y * 16 + (p.dy ?? 0),
      fw * 16,
      fh * 16,
    );
  }
  ctx.restore();
  if (options.furniture) drawPieces(ctx, options.furniture);
  return canvas;
}

/** Scenery drawn back to front onto a picture. */
export function drawPieces(ctx: Context2D, pieces: readonly SceneryPiece[]): void {
  const sorted = [...pieces].sort((a, b) => a.depth - b.depth);
  for (const s of sorted) ctx.drawImage(s.canvas, s.x, s.y, s.width, s.height);
}
