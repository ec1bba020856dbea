// The studio look's figure when no outfit sheet is available: rounded shapes
// drawn at 4 × an 18 × 26 design grid, 9 frames per row (frame 0 stands,
// frames 1 to 8 swing legs and arms), rows front, left, right, back.
import type { GridLayout } from './gridCharacter';
import { context2d, type CanvasFactory, type Paint2D, type PaintCanvas } from './paint';
import type { BasicLook } from './palettes';

const SCALE = 4;
const COLUMNS = 9;
export const SMOOTH_CELL = [18 * SCALE, 26 * SCALE] as const;

export const SMOOTH_LAYOUT: GridLayout = {
  cell: SMOOTH_CELL,
  anchor: [9 * SCALE, 24 * SCALE],
  worldWidth: 18,
  smooth: true,
  animations: {
    idle: { fps: 1, columns: [0] },
    walk: { fps: 10, columns: [1, 2, 3, 4, 5, 6, 7, 8] },
    run: { fps: 15, columns: [1, 2, 3, 4, 5, 6, 7, 8] },
  },
};

const SHOES = '#2a2432';
const EYES = '#2a2236';

function rounded(paint: Paint2D, x: number, y: number, w: number, h: number, r: number, fill: string): void {
  const radius = Math.min(r, w / 2, h / 2);
  paint.beginPath();
  paint.moveTo(x + radius, y);
  paint.arcTo(x + w, y, x + w, y + h, radius);
  paint.arcTo(x + w, y + h, x, y + h, radius);
  paint.arcTo(x, y + h, x, y, radius);
  paint.arcTo(x, y, x + w, y, radius);
  paint.closePath();
  paint.fillStyle = fill;
  paint.fill();
}

function ellipse(paint: Paint2D, x: number, y: number, rx: number, ry: number, fill: string): void {
  paint.beginPath();
  paint.ellipse(x, y, rx, ry, 0, 0, Math.PI * 2);
  paint.fillStyle = fill;
  paint.fill();
}

// Hair seen from the front (or over the back of the head when `back`).
function hairFront(paint: Paint2D, look: BasicLook, back: boolean): void {
  const hair = look.hair;
  if (look.hairStyle === 5) {
    rounded(paint, 4.8, 5, 1, 3, 0.5, hair);
    rounded(paint, 12.2, 5, 1, 3, 0.5, hair);
    if (back) rounded(paint, 5, 7, 8, 2.2, 1, hair);
    return;
  }
  paint.beginPath();
  paint.arc(9, 6.5, 4.25, Math.PI, 0);
  paint.lineTo(13.25, back ? 10 : 6);
  paint.lineTo(4.75, back ? 10 : 6);
  paint.closePath();
  paint.fillStyle = hair;
  paint.fill();
  if (back) ellipse(paint, 9, 8, 4.2, 2.6, hair);
  switch (look.hairStyle) {
    case 0:
      ellipse(paint, 5.6, 7, 1.2, 2.2, hair);
      break;
    case 1:
      rounded(paint, 4.2, 5, 2, 6.5, 1, hair);
      rounded(paint, 11.8, 5, 2, 6.5, 1, hair);
      break;
    case 2:
      for (const [x, y] of [
        [5.2, 4],
        [7.2, 2.6],
        [9.2, 2.3],
        [11.2, 2.8],
        [12.9, 4.5],
        [4.9, 6.3],
        [13.1, 6.6],
      ] as const) {
        ellipse(paint, x, y, 1.5, 1.5, hair);
      }
      break;
    case 3:
      ellipse(paint, 9, 1.8, 1.7, 1.5, hair);
      break;
    case 4:
      paint.beginPath();
      paint.ellipse(7.6, 4.9, 3.6, 1.4, -0.35, 0, Math.PI * 2);
      paint.fillStyle = hair;
      paint.fill();
      break;
    default:
      break;
  }
}

function front(paint: Paint2D, look: BasicLook, swing: number, back: boolean): void {
  for (const [x, lift] of [
    [6.1, Math.max(0, swing)],
    [9.4, Math.max(0, -swing)],
  ] as const) {
    rounded(paint, x, 16.5, 2.5, 6.2 - lift * 1.2, 1, look.trousers);
    rounded(paint, x - 0.2, 21.6 - lift * 1.2, 2.9, 1.8, 0.8, SHOES);
  }
  for (const [x, reach] of [
    [3.7, swing],
    [12.5, -swing],
  ] as const) {
    rounded(paint, x, 11, 1.8, 5.6 + reach * 0.6, 0.9, look.shirt);
    ellipse(paint, x + 0.9, 16.8 + reach * 0.6, 0.95, 0.95, look.skin);
  }
  rounded(paint, 5, 10.4, 8, 7, 2, look.shirt);
  rounded(paint, 8, 9.4, 2, 1.6, 0.4, look.skin);
  ellipse(paint, 9, 6.5, 4, 4, look.skin);
  hairFront(paint, look, back);
  if (back) return;
  ellipse(paint, 7.5, 7.2, 0.55, 0.7, EYES);
  ellipse(paint, 10.5, 7.2, 0.55, 0.7, EYES);
  paint.beginPath();
  paint.arc(9, 8.6, 0.9, 0.2, Math.PI - 0.2);
  paint.strokeStyle = EYES;
  paint.lineWidth = 0.35;
  paint.stroke();
}

// Facing left; the right row is this drawn mirrored.
function side(paint: Paint2D, look: BasicLook, swing: number): void {
  for (const offset of [swing * 1.6, -swing * 1.6]) {
    rounded(paint, 7.7 + offset, 16.5, 2.6, 6.2, 1, look.trousers);
    rounded(paint, 6.9 + offset, 21.6, 3.3, 1.8, 0.8, SHOES);
  }
  rounded(paint, 6, 10.4, 6, 7, 2, look.shirt);
  rounded(paint, 8.1 - swing * 1.4, 11, 1.8, 5.8, 0.9, look.shirt);
  ellipse(paint, 9 - swing * 1.4, 17, 0.95, 0.95, look.skin);
  rounded(paint, 8, 9.4, 2, 1.6, 0.4, look.skin);
  ellipse(paint, 8.8, 6.5, 3.9, 4, look.skin);
  const hair = look.hair;
  if (look.hairStyle === 5) {
    rounded(paint, 9.6, 5, 1, 3, 0.5, hair);
  } else {
    paint.beginPath();
    paint.arc(8.8, 6.5, 4.15, Math.PI * 1.05, Math.PI * 0.45);
    paint.closePath();
    paint.fillStyle = hair;
    paint.fill();
    if (look.hairStyle === 1) rounded(paint, 9.6, 6, 2.8, 5.2, 1.2, hair);
    if (look.hairStyle === 2) ellipse(paint, 10.2, 4.2, 3.2, 2.6, hair);
    if (look.hairStyle === 3) ellipse(paint, 10, 2, 1.6, 1.4, hair);
    if (look.hairStyle === 4) ellipse(paint, 6.4, 4.6, 2.4, 1.1, hair);
  }
  ellipse(paint, 6.3, 7.2, 0.5, 0.7, EYES);
}

/** The smooth figure's sheet: 648 × 416, 9 frames across, rows front, left, right, back. */
export function drawSmoothFigure(look: BasicLook, createCanvas: CanvasFactory): PaintCanvas {
  const [width, height] = SMOOTH_CELL;
  const sheet = createCanvas(width * COLUMNS, height * 4);
  const paint = context2d(sheet);
  for (let frame = 0; frame < COLUMNS; frame += 1) {
    const swing = frame === 0 ? 0 : Math.sin(((frame - 1) * Math.PI) / 4);
    for (let row = 0; row < 4; row += 1) {
      paint.save();
      paint.translate(frame * width + (row === 2 ? width : 0), row * height);
      paint.scale(row === 2 ? -SCALE : SCALE, SCALE);
      ellipse(paint, 9, 24, 5, 1.3, 'rgba(20, 16, 32, 0.22)');
      if (row === 0 || row === 3) front(paint, look, swing, row === 3);
      else side(paint, look, swing);
      paint.restore();
    }
  }
  return sheet;
}
