// The "classic" theme: the whole map painted as pixel art by code, one layer
// at a time (floors, carpet edges, wall shading, runners, rugs, walls, window
// and picture details, props). Every random choice is the cell noise.
import {
  buildAreaIndex,
  cellNoise,
  facingOfRot,
  footprint,
  storeyOfRow,
  MODEL_TABLES,
  type MapRecord,
  type ModelTables,
  type PropRecord,
} from '@zarn/world';
import { drawStairs } from '../procedural';
import { context2d, type CanvasFactory, type Context2D } from '../canvas';
import type { ArtCanvas } from '../sceneArt';
import type { SpritePainter } from '../sprites';
import { isWallCell } from './materials';

type Kind = 'plate' | 'planks' | 'hatch' | 'carpet';
interface ClassicFloor {
  kind: Kind;
  a: string;
  b: string;
  seam: string;
  edge: string;
  trim: string;
}

const FLOORS: Readonly<Record<string, ClassicFloor>> = {
  wood_light: { kind: 'plate', a: '#f8f0be', b: '#f2e8ae', seam: '#d2c486', edge: '#b8aa68', trim: '#e8603c' },
  wood_warm: { kind: 'planks', a: '#dcb658', b: '#d2ac4c', seam: '#a88434', edge: '#8a6a28', trim: '#f09030' },
  carpet_blue: { kind: 'hatch', a: '#eaf2fa', b: '#dce8f4', seam: '#b4c4d8', edge: '#7890b8', trim: '#4a78d0' },
  carpet_teal: { kind: 'carpet', a: '#52b0a0', b: '#4aa898', seam: '#3c9484', edge: '#2a7468', trim: '#2a9c90' },
  carpet_plum: { kind: 'carpet', a: '#9a70b4', b: '#9068ac', seam: '#7c58a0', edge: '#5e4280', trim: '#8a52b0' },
  carpet_green: { kind: 'carpet', a: '#62b070', b: '#5aa868', seam: '#4c9458', edge: '#367a44', trim: '#3c9c50' },
  tile_gray: { kind: 'plate', a: '#d8dce8', b: '#d0d4e2', seam: '#b0b6ca', edge: '#9aa0b8', trim: '#7a7ab0' },
};
const GRAY = FLOORS.tile_gray as ClassicFloor;

const WALL = {
  cap: '#544c78',
  capLight: '#6a6294',
  cream: '#f2e6bc',
  creamLight: '#fff8dc',
  creamSeam: '#e2d2a2',
  line: '#5a4a48',
  wainscot: '#c9a86e',
  wainscotLight: '#dcc088',
  base: '#8c6c48',
  outline: '#1a1526',
};

function parse(hex: string): [number, number, number] {
  const n = parseInt(hex.slice(1), 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}
function mix(c: string, d: string, t: number): string {
  const a = parse(c);
  const b = parse(d);
  const m = a.map((v, i) => Math.round(v + ((b[i] ?? 0) - v) * t));
  return `rgb(${m[0]},${m[1]},${m[2]})`;
}
export const highlight = (c: string, t = 0.28): string => mix(c, '#fff4d0', t);
export const shade = (c: string, t = 0.3): string => mix(c, '#2c2060', t);

export interface ClassicOptions {
  readonly tables?: ModelTables;
}

export function bakeClassic(make: CanvasFactory, map: MapRecord, painter: SpritePainter | null, options: ClassicOptions): ArtCanvas {
  const tables = options.tables ?? MODEL_TABLES;
  const W = map.w;
  const H = map.h;
  const canvas = make(Math.max(1, W * 16), Math.max(1, H * 16));
  const ctx = context2d(canvas);
  ctx.imageSmoothingEnabled = false;
  const index = buildAreaIndex(map);
  const wall = (x: number, y: number): boolean => isWallCell(map, x, y);
  const open = (x: number, y: number): boolean => x >= 0 && y >= 0 && x < W && y < H && !wall(x, y) && map.walls[y]?.[x] === '.';
  const floorAt = (x: number, y: number): ClassicFloor => {
    const a = x >= 0 && y >= 0 && x < W && y < H ? (map.areas[index[y * W + x] ?? -1] ?? null) : null;
    return (a?.floor !== undefined ? FLOORS[a.floor] : undefined) ?? GRAY;
  };
  const px = (x: number, y: number, c: string, w = 1, h = 1): void => {
    ctx.fillStyle = c;
    ctx.fillRect(x, y, w, h);
  };

  ctx.fillStyle = '#252a3d';
  ctx.fillRect(0, 0, W * 16, H * 16);
  // 1. Floors.
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (wall(x, y) || map.walls[y]?.[x] === ' ') continue;
      paintFloorCell(ctx, px, x, y, floorAt(x, y));
    }
  }
  // 2. Carpet edges against other areas.
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const f = floorAt(x, y);
      if (f.kind !== 'carpet' || !open(x, y)) continue;
      const me = index[y * W + x];
      const sides: [number, number, number, number, number, number][] = [
        [0, -1, 0, 0, 16, 2],
        [0, 1, 0, 14, 16, 2],
        [-1, 0, 0, 0, 2, 16],
        [1, 0, 14, 0, 2, 16],
      ];
      for (const [dx, dy, ox, oy, w, h] of sides) {
        const nx = x + dx;
        const ny = y + dy;
        if (!open(nx, ny) || index[ny * W + nx] === me) continue;
        px(x * 16 + ox, y * 16 + oy, f.edge, w, h);
        for (let i = 0; i < 16; i += 4) px(x * 16 + ox + (w > 2 ? i + 1 : 0), y * 16 + oy + (h > 2 ? i + 1 : 0), highlight(f.edge, 0.4));
      }
    }
  }
  // 3. Wall shading on floors.
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (!open(x, y)) continue;
      if (wall(x, y - 1)) {
        px(x * 16, y * 16, 'rgba(40,24,90,0.24)', 16, 3);
        px(x * 16, y * 16 + 3, 'rgba(40,24,90,0.10)', 16, 2);
      }
      if (wall(x - 1, y)) px(x * 16, y * 16, 'rgba(40,24,90,0.14)', 2, 16);
    }
  }
  // 4. Corridor runners between thick walls close on both sides.
  const thick = (x: number, y: number, dx: number, dy: number): boolean => wall(x, y) && wall(x + dx, y + dy);
  const near = (x: number, y: number, dx: number, dy: number): boolean => {
    for (let k = 1; k <= 2; k++) if (thick(x + dx * k, y + dy * k, dx, dy)) return true;
    return false;
  };
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (!open(x, y)) continue;
      const across = near(x, y, -1, 0) && near(x, y, 1, 0);
      const along = near(x, y, 0, -1) && near(x, y, 0, 1);
      if (!across && !along) continue;
      px(x * 16 + 2, y * 16 + 2, '#7c3040', 12, 12);
      px(x * 16 + 3, y * 16 + 3, '#b8505c', 10, 10);
      px(x * 16 + 3, y * 16 + 3, '#d87880', 10, 1);
      if (across) px(x * 16 + 3, y * 16 + 7, '#e8b0b0', 10, 1);
      else px(x * 16 + 7, y * 16 + 3, '#e8b0b0', 1, 10);
    }
  }
  // 5. Rugs, back to front.
  const byBottom = (a: PropRecord, b: PropRecord): number => a.y + footprint(a, tables)[1] - (b.y + footprint(b, tables)[1]);
  for (const p of map.props.filter((q) => q.t === 'rug').sort(byBottom)) {
    const [fw, fh] = footprint(p, tables);
    const X = p.x * 16 + (p.dx ?? 0);
    const Y = p.y * 16 + (p.dy ?? 0);
    if (!(p.model && painter?.drawIntoFootprint(ctx, p.model, facingOfRot(p.rot), X, Y, fw * 16, fh * 16))) {
      px(X + 1, Y + 1, '#8a3a52', fw * 16 - 2, fh * 16 - 2);
      px(X + 3, Y + 3, '#c8606e', fw * 16 - 6, fh * 16 - 6);
      px(X + 5, Y + 5, '#e8b478', fw * 16 - 10, fh * 16 - 10);
    }
  }
  // 6 and 7. Walls: caps, and faces with trim, windows and pictures.
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (!wall(x, y)) continue;
      const X = x * 16;
      const Y = y * 16;
      if (y + 1 >= H || wall(x, y + 1)) {
        px(X, Y, WALL.cap, 16, 16);
        for (let k = 0; k < 6; k++)
          px(X + Math.floor(cellNoise(x, y, 30 + k) * 15), Y + Math.floor(cellNoise(x, y, 40 + k) * 15), WALL.capLight);
      } else {
        const trim = floorAt(x, y + 1).trim;
        px(X, Y, WALL.cream, 16, 7);
        px(X, Y, WALL.creamLight, 16, 1);
        px(X, Y + 1, WALL.creamSeam, 1, 6);
        px(X + 8, Y + 1, WALL.creamSeam, 1, 6);
        px(X, Y + 7, WALL.line, 16, 1);
        px(X, Y + 8, trim, 16, 3);
        px(X, Y + 11, WALL.line, 16, 1);
        px(X, Y + 12, WALL.wainscot, 16, 2);
        px(X, Y + 12, WALL.wainscotLight, 16, 1);
        px(X, Y + 14, WALL.base, 16, 1);
        px(X, Y + 15, WALL.outline, 16, 1);
        if (open(x, y + 1)) {
          if (y === 0 && x % 8 === 3) {
            px(X + 3, Y + 1, WALL.line, 10, 6);
            px(X + 4, Y + 2, '#94d2f2', 8, 4);
            px(X + 5, Y + 2, '#d8f2ff', 2, 1);
            px(X + 4, Y + 3, '#d8f2ff', 1, 1);
          } else if (y > 0 && x % 6 === 2 && cellNoise(x, y, 60) < 0.7) {
            const colours = ['#e8685a', '#f2b84a', '#58b8a0', '#6a8ede', '#b878d0'];
            px(X + 4, Y + 1, WALL.line, 8, 6);
            px(X + 5, Y + 2, colours[Math.floor(cellNoise(x, y, 50) * colours.length)] ?? '#e8685a', 6, 4);
            px(X + 5, Y + 2, 'rgba(255,255,255,0.45)', 2, 1);
          }
        }
      }
      if (!wall(x - 1, y)) px(X, Y, WALL.outline, 1, 16);
      if (!wall(x + 1, y)) px(X + 15, Y, WALL.outline, 1, 16);
      if (!wall(x, y - 1)) px(X, Y, WALL.outline, 16, 1);
    }
  }
  // 8. Props without a model, back to front.
  for (const p of map.props.filter((q) => q.t !== 'rug').sort(byBottom)) {
    const [fw, fh] = footprint(p, tables);
    const X = p.x * 16 + (p.dx ?? 0);
    const Y = p.y * 16 + (p.dy ?? 0);
    // Props drawn from a model are the scene's, as scenery.
    if (p.model !== undefined) continue;
    if (p.t === 'stairs') drawStairs(ctx, X, Y, fw * 16, fh * 16, p.style, (p.level ?? 0) < storeyOfRow(map, p.y) ? 'down' : 'up');
    else drawClassicProp(ctx, px, p, X, Y, fw * 16, fh * 16);
  }
  return canvas;
}

type Px = (x: number, y: number, c: string, w?: number, h?: number) => void;

function paintFloorCell(ctx: Context2D, px: Px, x: number, y: number, f: ClassicFloor): void {
  const X = x * 16;
  const Y = y * 16;
  // Single pixels of one colour go into one path, filled once.
  const dots = (colour: string, at: (qx: number, py: number) => boolean): void => {
    ctx.fillStyle = colour;
    ctx.beginPath();
    for (let py = 0; py < 16; py++) for (let qx = 0; qx < 16; qx++) if (at(qx, py)) ctx.rect(X + qx, Y + py, 1, 1);
    ctx.fill();
  };
  switch (f.kind) {
    case 'planks':
      for (let board = 0; board < 2; board++) {
        const by = Y + board * 8;
        const n = cellNoise(x, 2 * y + board, 1);
        const c = n < 0.4 ? f.b : f.a;
        px(X, by, c, 16, 8);
        px(X, by, highlight(c, 0.2), 16, 1);
        px(X, by + 7, f.seam, 16, 1);
        const joint = 2 + Math.floor(cellNoise(x, 2 * y + board, 2) * 13);
        px(X + joint, by + 1, f.seam, 1, 6);
        px(X + joint + 1, by + 1, highlight(c, 0.3), 1, 6);
        if (n < 0.35) px(X + ((joint + 5) % 14) + 1, by + 3, f.edge, 2, 1);
      }
      return;
    case 'carpet':
      px(X, Y, f.a, 16, 16);
      dots(f.b, (qx, py) => (qx + py) % 2 === 0 && cellNoise(16 * x + qx, 16 * y + py, 4) < 0.5);
      for (let k = 0; k < 3; k++)
        px(X + Math.floor(cellNoise(x, y, 10 + k) * 14), Y + Math.floor(cellNoise(x, y, 20 + k) * 15), f.seam, 2, 1);
      return;
    case 'hatch':
      px(X, Y, f.a, 16, 16);
      dots(f.b, (qx, py) => (qx + py) % 8 === 0);
      px(X, Y + 15, f.seam, 16, 1);
      px(X + 15, Y, f.seam, 1, 16);
      px(X, Y, '#ffffff', 15, 1);
      px(X, Y + 1, highlight(f.a, 0.5), 1, 14);
      return;
    default:
      px(X, Y, f.a, 16, 16);
      px(X, Y + 15, f.seam, 16, 1);
      px(X + 15, Y, f.seam, 1, 16);
      px(X, Y, highlight(f.a, 0.5), 15, 1);
      px(X, Y + 1, highlight(f.a, 0.3), 1, 14);
      px(X + 13, Y + 13, shade(f.a, 0.15));
      px(X + 2, Y + 2, highlight(f.a, 0.6), 2, 1);
  }
}

function drawClassicProp(ctx: Context2D, px: Px, p: PropRecord, X: number, Y: number, W: number, H: number): void {
  const o = WALL.outline;
  switch (p.t) {
    case 'desk':
      px(X, Y + 2, o, W, H - 2);
      px(X + 1, Y + 3, '#c08a52', W - 2, H - 6);
      px(X + 1, Y + 3, highlight('#c08a52'), W - 2, 1);
      px(X + 1, Y + H - 3, shade('#c08a52'), W - 2, 2);
      px(X + W / 2 - 5, Y - 4, o, 10, 8);
      px(X + W / 2 - 4, Y - 3, '#6ab0e8', 8, 5);
      px(X + W / 2 - 4, Y + 6, '#e8e4dc', 8, 2);
      return;
    case 'chair':
      px(X + 3, Y + 3, o, 10, 11);
      px(X + 4, Y + 4, '#4a78d0', 8, 6);
      px(X + 4, Y + 10, shade('#4a78d0'), 8, 3);
      return;
    case 'plant':
      px(X + 5, Y + 10, o, 6, 6);
      px(X + 6, Y + 11, '#c8603c', 4, 4);
      ctx.fillStyle = o;
      ctx.beginPath();
      ctx.arc(X + 8, Y + 6, 6, 0, Math.PI * 2);
      ctx.fill();
      ctx.fillStyle = '#4c9c50';
      ctx.beginPath();
      ctx.arc(X + 8, Y + 6, 5, 0, Math.PI * 2);
      ctx.fill();
      px(X + 6, Y + 3, highlight('#4c9c50', 0.4), 2, 2);
      return;
    case 'couch':
      px(X, Y + 1, o, W, H - 1);
      px(X + 1, Y + 2, '#4a78d0', W - 2, H - 3);
      for (let i = 0; i < W / 16; i++) px(X + 2 + i * 16, Y + 6, '#f2c84a', 12, 6);
      return;
    case 'table':
      px(X, Y + 1, o, W, H - 1);
      px(X + 1, Y + 2, '#c08a52', W - 2, H - 4);
      px(X + 1, Y + 2, highlight('#c08a52'), W - 2, 1);
      for (let k = 0; k < 3; k++)
        px(
          X + 4 + Math.floor(cellNoise(p.x, p.y, 70 + k) * (W - 12)),
          Y + 5 + Math.floor(cellNoise(p.x, p.y, 80 + k) * (H - 12)),
          '#f8f4ec',
          5,
          4,
        );
      return;
    case 'reception_desk':
      px(X, Y, o, W, H);
      px(X + 1, Y + 1, '#f2e6bc', W - 2, 6);
      px(X + 1, Y + 7, '#f09030', W - 2, H - 8);
      return;
    case 'bookshelf': {
      px(X, Y - 8, o, W, H + 8);
      px(X + 1, Y - 7, '#5a3c28', W - 2, H + 6);
      const colours = ['#e8685a', '#f2b84a', '#58b8a0', '#6a8ede', '#b878d0'];
      for (let shelf = 0; shelf < 3; shelf++) {
        for (let b = 0; b < (W - 4) / 3; b++) {
          const c = colours[Math.floor(cellNoise(p.x * 8 + b, p.y * 3 + shelf, 90) * colours.length)] ?? '#e8685a';
          px(X + 2 + b * 3, Y - 6 + shelf * 7, c, 2, 5);
        }
      }
      return;
    }
    case 'coffee':
      px(X + 3, Y - 2, o, 10, 16);
      px(X + 4, Y - 1, '#9aa0b8', 8, 14);
      px(X + 6, Y + 6, '#2c2c3c', 4, 3);
      return;
    case 'whiteboard':
      px(X + 1, Y - 10, o, W - 2, 16);
      px(X + 2, Y - 9, '#ffffff', W - 4, 14);
      px(X + 5, Y - 6, '#4a78d0', W / 3, 1);
      px(X + 5, Y - 3, '#e8603c', W / 2, 1);
      px(X + 5, Y, '#3c9c50', W / 4, 1);
      return;
    case 'lamp':
      px(X + 7, Y, o, 2, 14);
      px(X + 3, Y - 6, o, 10, 7);
      px(X + 4, Y - 5, '#fff4b0', 8, 5);
      ctx.fillStyle = 'rgba(255,240,170,0.25)';
      ctx.beginPath();
      ctx.arc(X + 8, Y + 10, 12, 0, Math.PI * 2);
      ctx.fill();
      return;
    case 'note':
      px(X + 3, Y + 2, o, 10, 12);
      px(X + 4, Y + 3, '#fff8dc', 8, 10);
      for (let i = 0; i < 3; i++) px(X + 5, Y + 5 + i * 3, '#b4c4d8', 6, 1);
      return;
    case 'image':
    case 'embed':
      px(X + 1, Y - 6, o, W - 2, 14);
      px(X + 2, Y - 5, '#94d2f2', W - 4, 7);
      px(X + 2, Y + 2, '#62b070', W - 4, 5);
      px(X + W / 2, Y - 3, '#fff4b0', 2, 2);
      return;
    case 'gate':
      px(X + 2, Y - 14, o, W - 4, H + 14);
      px(X + 4, Y - 12, '#8860c8', W - 8, H + 12);
      px(X + 6, Y - 10, '#c9b2ff', W - 12, H + 10);
      return;
    case 'portal':
      px(X, Y, '#1a1526', W, H);
      px(X + 3, Y + 3, '#8860c8', W - 6, H - 6);
      px(X + 6, Y + 6, '#92e8e0', W - 12, H - 12);
      return;
    case 'spotlight':
      px(X, Y + 2, o, W, H - 2);
      px(X + 1, Y + 3, '#f2c84a', W - 2, H - 5);
      px(X + W / 2, Y - 8, o, 1, 12);
      px(X + W / 2 - 1, Y - 10, '#4a4556', 3, 3);
      return;
    default:
      return;
  }
}
