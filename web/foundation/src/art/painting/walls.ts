// Walls of the sprite themes as depth-sorted strips: each horizontal run of
// block wall cells is one picture of faces, windows, ends and decorations;
// the remaining cells stand in columns of caps; thin walls on grid lines get
// strips of their own. Strips are cached by content.
import { cellHash, type MapRecord } from '@zarn/world';
import { scaledCanvas, type CanvasFactory, type Context2D } from '../canvas';
import { BoundedCache } from '../lru';
import type { ArtCanvas } from '../sceneArt';
import type { SpritePainter } from '../sprites';
import { isExteriorWall, isGlass, isKitchenBrick, isMeetingWall, isWallCell, resolveWall, wallMaterial } from './materials';

const SCALE = 2;
const MAX_RUN = 41;

export interface WallStrip {
  readonly canvas: ArtCanvas;
  /** Top-left corner in world pixels. */
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  /** Depth key in the entity layer. */
  readonly depth: number;
}

/** A window of a block wall that lets daylight onto the floor below it. */
export interface DaylightWindow {
  readonly x: number;
  readonly y: number;
}

type End = '' | 'L' | 'l' | 'R' | 'r';

export interface StripCell {
  material: string;
  window: boolean;
  end: End;
  decor: string | null;
}

const FRAMED = ['a', 'b', 'c', 'd', 'e', 'f'].map((s) => `framed_art_${s}`);

/** Wall decorations along one run, by cell index. */
export function decorateRun(cells: StripCell[], start: number, row: number, painter: SpritePainter): void {
  const has = (name: string): boolean => painter.wallExists(`decor_${name}`);
  const free = (c: StripCell | undefined): c is StripCell =>
    c !== undefined && !c.window && c.end === '' && c.decor === null && !isGlass(c.material) && !isExteriorWall(c.material);
  const n = cells.length;
  if (n >= 6) {
    const mid = Math.floor(n / 2) - 1;
    const c = cells[mid];
    if (c && isMeetingWall(c.material) && free(cells[mid + 1]) && free(c)) {
      if (has('wall_tv')) c.decor = 'wall_tv';
      return;
    }
  }
  const framed = FRAMED.filter(has);
  let clock = false;
  for (let i = 1; i < n - 1; i++) {
    const c = cells[i];
    if (!free(c)) continue;
    const o = cellHash(start + i, row) % 10;
    let pick: string | null = null;
    if (o <= 1) pick = framed.length > 0 ? (framed[cellHash(start + i, row + 7) % framed.length] ?? null) : null;
    else if (o === 2) pick = 'shelf_plants';
    else if (o === 3) pick = clock ? null : 'wall_clock';
    else if (o === 4) pick = c.material === 'wall_main' || c.material === 'plaster_cream' ? 'neon_sign' : null;
    else if (o === 5) pick = 'pinboard';
    else if (o === 6) pick = 'hanging_plant';
    else if (o === 7) pick = isMeetingWall(c.material) ? 'whiteboard_wall' : null;
    else if (o === 8) pick = c.material === 'wall_accent' ? 'wall_screen_dashboard' : null;
    if (pick === null || !has(pick)) continue;
    if (pick === 'wall_clock') clock = true;
    c.decor = pick;
    i++;
  }
}

/** What each cell of a horizontal block wall run shows: material, window, end piece and decoration. */
export function planBlockRun(
  map: MapRecord,
  painter: SpritePainter,
  start: number,
  y: number,
  n: number,
  daylight: DaylightWindow[] = [],
): StripCell[] {
  const catalogue = painter.pack.catalogue;
  const wall = (cx: number, cy: number): boolean => isWallCell(map, cx, cy);
  const cells: StripCell[] = [];
  for (let i = 0; i < n; i++) {
    const cx = start + i;
    const material = wallMaterial(map, cx, y, catalogue);
    const window = i >= 2 && n - 1 - i >= 2 && i % 4 === 2 && !isKitchenBrick(material) && painter.wallExists(`${material}_window`);
    if (window && !isExteriorWall(material)) daylight.push({ x: cx, y });
    let end: End = '';
    const upright = wall(cx, y - 1) || wall(cx, y + 1);
    if (i === 0) end = upright ? 'L' : painter.wallExists(`${material}_end_left`) ? 'l' : '';
    else if (i === n - 1) end = upright ? 'R' : painter.wallExists(`${material}_end_right`) ? 'r' : '';
    cells.push({ material, window, end, decor: null });
  }
  decorateRun(cells, start, y, painter);
  return cells;
}

export class WallPainter {
  private readonly cache = new BoundedCache<ArtCanvas>(256);

  constructor(private readonly make: CanvasFactory) {}

  private strip(key: string, w: number, h: number, draw: (ctx: Context2D) => void): ArtCanvas {
    const hit = this.cache.get(key);
    if (hit) return hit;
    const { canvas, ctx } = scaledCanvas(this.make, w, h, SCALE);
    draw(ctx);
    this.cache.set(key, canvas);
    return canvas;
  }

  private face(painter: SpritePainter, ctx: Context2D, c: StripCell, x: number): void {
    const name = c.window ? `${c.material}_window` : c.material;
    const leftEnd = `${c.material}_end_left`;
    const rightEnd = `${c.material}_end_right`;
    const endWidth = (piece: string): number => (painter.wallSize(piece)?.[0] ?? 12) / 4;
    if (c.end === 'L' || c.end === 'R') {
      const [from, to] = c.end === 'L' ? [0.375, 1] : [0, 0.625];
      ctx.save();
      ctx.beginPath();
      ctx.rect(x + from * 16, 0, (to - from) * 16, 32);
      ctx.clip();
      painter.drawWall(ctx, name, x, 0, 16, 32);
      ctx.restore();
      if (c.end === 'L' && painter.wallExists(leftEnd)) painter.drawWall(ctx, leftEnd, x + 6 - endWidth(leftEnd), 0, endWidth(leftEnd), 32);
      if (c.end === 'R' && painter.wallExists(rightEnd)) painter.drawWall(ctx, rightEnd, x + 10, 0, endWidth(rightEnd), 32);
      return;
    }
    painter.drawWall(ctx, name, x, 0, 16, 32);
    if (c.end === 'l') painter.drawWall(ctx, leftEnd, x, 0, endWidth(leftEnd), 32);
    if (c.end === 'r') painter.drawWall(ctx, rightEnd, x + 16 - endWidth(rightEnd), 0, endWidth(rightEnd), 32);
  }

  private decoration(painter: SpritePainter, ctx: Context2D, name: string, x: number): void {
    const size = painter.wallSize(`decor_${name}`);
    if (!size) return;
    const w = size[0] / 4;
    const h = size[1] / 4;
    const cx = w > 16 ? x + 16 : x + 8;
    painter.drawWall(ctx, `decor_${name}`, cx - w / 2, 0.95 * 16 - h / 2, w, h);
  }

  /** One horizontal run drawn as a strip 32 world pixels tall. */
  private runStrip(painter: SpritePainter, cells: StripCell[], orientation: string): ArtCanvas {
    const key = [painter.pack.catalogue.id, orientation, JSON.stringify(cells)].join('\u0000');
    return this.strip(key, cells.length * 16, 32, (ctx) => {
      cells.forEach((c, i) => {
        this.face(painter, ctx, c, i * 16);
      });
      cells.forEach((c, i) => {
        if (c.decor) this.decoration(painter, ctx, c.decor, i * 16);
      });
    });
  }

  /** The block walls of a map, plus the windows that light the floor. */
  blockStrips(map: MapRecord, painter: SpritePainter, daylight: DaylightWindow[] = []): WallStrip[] {
    const wall = (x: number, y: number): boolean => isWallCell(map, x, y);
    const inRun = new Set<number>();
    const out: WallStrip[] = [];
    for (let y = 0; y < map.h; y++) {
      let x = 0;
      while (x < map.w) {
        if (!wall(x, y) || !(wall(x - 1, y) || wall(x + 1, y))) {
          x++;
          continue;
        }
        const start = x;
        while (x < map.w && wall(x, y) && x - start < MAX_RUN) x++;
        const n = x - start;
        for (let i = 0; i < n; i++) inRun.add(y * map.w + start + i);
        const cells = planBlockRun(map, painter, start, y, n, daylight);
        out.push({
          canvas: this.runStrip(painter, cells, 'h'),
          x: start * 16,
          y: y * 16 - 16,
          width: n * 16,
          height: 32,
          depth: y * 16 + 16,
        });
      }
    }
    for (let x = 0; x < map.w; x++) {
      let y = 0;
      while (y < map.h) {
        if (!wall(x, y) || inRun.has(y * map.w + x)) {
          y++;
          continue;
        }
        const start = y;
        while (y < map.h && wall(x, y) && !inRun.has(y * map.w + x)) y++;
        out.push(this.columnStrip(map, painter, x, start, y - start));
      }
    }
    return out;
  }

  /** Caps down one column; an end with no wall below shows a sliver of face. */
  private columnStrip(map: MapRecord, painter: SpritePainter, x: number, start: number, n: number): WallStrip {
    const catalogue = painter.pack.catalogue;
    const above = isWallCell(map, x, start - 1);
    const face = !isWallCell(map, x, start + n) && start + n < map.h;
    const material = wallMaterial(map, x, start + n - 1, catalogue);
    const cap = [`cap_${material}`, 'cap_wall_main', 'cap_plaster_cream'].find((c) => painter.wallExists(c)) ?? 'cap_plaster_cream';
    const caps = n + (above ? 1 : 0);
    const height = caps * 16 + (face ? 16 : 0);
    const key = [catalogue.id, 'v', cap, material, caps, face].join('\u0000');
    const canvas = this.strip(key, 16, height, (ctx) => {
      for (let i = 0; i < caps; i++) painter.drawWall(ctx, cap, 0, i * 16, 16, 16);
      if (face) {
        ctx.save();
        ctx.beginPath();
        ctx.rect(16 * 0.3, 0, 16 * 0.4, height);
        ctx.clip();
        painter.drawWall(ctx, resolveWall(material, catalogue), 0, height - 32, 16, 32);
        ctx.restore();
        ctx.fillStyle = 'rgba(40,30,25,.55)';
        ctx.fillRect(16 * 0.3, height - 16, 0.5, 16);
        ctx.fillRect(16 * 0.7 - 0.5, height - 16, 0.5, 16);
      }
    });
    return {
      canvas,
      x: x * 16,
      y: start * 16 - (above ? 32 : 16),
      width: 16,
      height,
      depth: start * 16 + n * 16 + (face ? 16 : 0),
    };
  }

  /** Thin walls on grid lines: rows as faces with windows, columns as caps. */
  thinStrips(map: MapRecord, painter: SpritePainter | null): WallStrip[] {
    const edges = map.wallEdges;
    if (!edges) return [];
    const out: WallStrip[] = [];
    const hSeg = (x: number, y: number): boolean => edges.h[y]?.[x] === '#';
    const vSeg = (x: number, y: number): boolean => edges.v[y]?.[x] === '#';
    const packWalls = painter !== null && painter.pack.walls !== null;
    for (let y = 0; y <= map.h; y++) {
      let x = 0;
      while (x < map.w) {
        if (!hSeg(x, y)) {
          x++;
          continue;
        }
        const start = x;
        while (x < map.w && hSeg(x, y)) x++;
        const n = x - start;
        let canvas: ArtCanvas;
        if (painter && packWalls) {
          const cells: StripCell[] = [];
          for (let i = 0; i < n; i++) {
            const material = wallMaterial(map, start + i, y - 1, painter.pack.catalogue);
            const window =
              i >= 2 && n - 1 - i >= 2 && (i - 2) % 4 === 0 && !isKitchenBrick(material) && painter.wallExists(`${material}_window`);
            cells.push({ material, window, end: '', decor: null });
          }
          decorateRun(cells, start, y, painter);
          canvas = this.runStrip(painter, cells, 'th');
        } else {
          canvas = this.strip(['plain', 'th', n].join('\u0000'), n * 16, 32, (ctx) => {
            for (let i = 0; i < n; i++) {
              ctx.fillStyle = '#dce1ec';
              ctx.fillRect(i * 16, 0, 16, 32);
              ctx.strokeStyle = '#768098';
              ctx.lineWidth = 0.5;
              ctx.strokeRect(i * 16 + 0.25, 0.25, 15.5, 31.5);
            }
          });
        }
        out.push({ canvas, x: start * 16, y: y * 16 - 32, width: n * 16, height: 32, depth: y * 16 });
      }
    }
    for (let x = 0; x <= map.w; x++) {
      let y = 0;
      while (y < map.h) {
        if (!vSeg(x, y)) {
          y++;
          continue;
        }
        const start = y;
        while (y < map.h && vSeg(x, y)) y++;
        const n = y - start;
        const topJoined = start === 0 || hSeg(x - 1, start) || hSeg(x, start);
        const bottomJoined = hSeg(x - 1, y) || hSeg(x, y);
        const material = painter ? wallMaterial(map, Math.min(x, map.w - 1), y - 1, painter.pack.catalogue) : '';
        // A joined top reaches up into the face of the wall it meets.
        const rise = topJoined ? 32 : 0;
        const height = rise + n * 16;
        const key = [painter?.pack.catalogue.id ?? 'plain', 'tv', material, n, rise, bottomJoined].join('\u0000');
        const canvas = this.strip(key, 16, height, (ctx) => {
          const cap = painter ? [`cap_${material}`, 'cap_wall_main', 'cap_plaster_cream'].find((c) => painter.wallExists(c)) : undefined;
          for (let cy = 0; cy < height; cy += 16) {
            if (painter && cap) painter.drawWall(ctx, cap, 6, cy, 4, 16);
            else {
              ctx.fillStyle = '#dce1ec';
              ctx.fillRect(6, cy, 4, 16);
            }
          }
          if (!bottomJoined && painter && packWalls) {
            ctx.save();
            ctx.beginPath();
            ctx.rect(6, 0, 4, height);
            ctx.clip();
            painter.drawWall(ctx, material, 0, height - 32, 16, 32);
            ctx.restore();
          }
        });
        out.push({ canvas, x: x * 16 - 8, y: start * 16 - rise, width: 16, height, depth: start * 16 + n * 16 });
      }
    }
    return out;
  }

  /** Walls of a pack without wall pieces: the wall model stretched along long runs, pillars elsewhere. */
  fallbackStrips(map: MapRecord, painter: SpritePainter): WallStrip[] {
    const out: WallStrip[] = [];
    const wall = (x: number, y: number): boolean => isWallCell(map, x, y);
    const covered = new Set<number>();
    for (let y = 0; y < map.h; y++) {
      let x = 0;
      while (x < map.w) {
        if (!wall(x, y)) {
          x++;
          continue;
        }
        const start = x;
        while (x < map.w && wall(x, y) && x - start < 32) x++;
        const n = x - start;
        if (n < 3) continue;
        for (let i = 0; i < n; i++) covered.add(y * map.w + start + i);
        const canvas = this.strip([painter.pack.catalogue.id, 'fb', n].join('\u0000'), n * 16, 32, (ctx) => {
          painter.drawIntoFootprint(ctx, 'wall', 'front', 0, 16, n * 16, 16, true);
        });
        out.push({ canvas, x: start * 16, y: y * 16 - 16, width: n * 16, height: 32, depth: y * 16 + 16 });
        for (let i = 2; i + 2 <= n; i += 5) {
          const win = this.strip([painter.pack.catalogue.id, 'fbw'].join('\u0000'), 32, 32, (ctx) => {
            painter.drawIntoFootprint(ctx, 'window_panoramic', 'front', 0, 16, 32, 16, true);
          });
          out.push({ canvas: win, x: (start + i) * 16, y: y * 16 - 16, width: 32, height: 32, depth: y * 16 + 16.02 });
        }
      }
    }
    const pillar = this.strip('pillar', 16, 16, (ctx) => {
      ctx.fillStyle = '#887557';
      ctx.fillRect(0, 0, 16, 16);
      ctx.fillStyle = '#c5c7ad';
      ctx.fillRect(1, 1, 14, 9);
      ctx.fillStyle = '#efe5cd';
      ctx.fillRect(1, 1, 14, 2);
      ctx.fillStyle = '#6e8772';
      ctx.fillRect(1, 10, 14, 5);
    });
    for (let y = 0; y < map.h; y++) {
      for (let x = 0; x < map.w; x++) {
        if (wall(x, y) && !covered.has(y * map.w + x))
          out.push({ canvas: pillar, x: x * 16, y: y * 16, width: 16, height: 16, depth: y * 16 + 16 });
      }
    }
    return out;
  }
}
