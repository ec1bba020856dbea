// The classic theme's figure: an 18 × 26 pixel cell per frame (stand, step
// one, step two), rows front, left, right (the left row mirrored), back;
// flat rectangles with a highlight and a shade, and a dark 1-pixel outline.
import type { GridLayout } from './gridCharacter';
import { cssOf, context2d, mix, rgbOfHex, type CanvasFactory, type Paint2D, type PaintCanvas, type Rgb } from './paint';
import type { BasicLook } from './palettes';

export const PIXEL_CELL = [18, 26] as const;
const COLUMNS = 3;
const ROWS = 4;

export const PIXEL_LAYOUT: GridLayout = {
  cell: PIXEL_CELL,
  anchor: [9, 24],
  worldWidth: 18,
  smooth: false,
  animations: {
    idle: { fps: 1, columns: [0] },
    walk: { fps: 8, columns: [1, 0, 2, 0] },
    run: { fps: 13, columns: [1, 0, 2, 0] },
  },
};

const LIGHT: Rgb = [0xff, 0xf4, 0xd0];
const DARK: Rgb = [0x2c, 0x20, 0x60];
const OUTLINE: Rgb = [0x12, 0x0e, 0x1c];
const SHOES: Rgb = [0x3a, 0x30, 0x40];
const EYES: Rgb = [0x24, 0x1c, 0x30];

type Rect = readonly [number, number, number, number];

// Hair by style: front view and side view (facing left) rectangles.
const HAIR_FRONT: readonly (readonly Rect[])[] = [
  [
    [5, 2, 8, 2],
    [5, 4, 1, 3],
  ],
  [
    [5, 2, 8, 2],
    [4, 3, 1, 7],
    [13, 3, 1, 7],
  ],
  [
    [4, 1, 10, 3],
    [4, 4, 1, 3],
    [13, 4, 1, 3],
  ],
  [
    [7, 0, 4, 2],
    [5, 2, 8, 2],
  ],
  [
    [5, 2, 8, 2],
    [5, 4, 5, 1],
  ],
  [
    [5, 5, 1, 3],
    [12, 5, 1, 3],
  ],
];
const HAIR_SIDE: readonly (readonly Rect[])[] = [
  [
    [5, 2, 7, 2],
    [8, 4, 4, 3],
  ],
  [
    [5, 2, 7, 2],
    [8, 4, 4, 3],
    [11, 7, 2, 4],
  ],
  [
    [4, 1, 9, 3],
    [8, 4, 5, 4],
  ],
  [
    [8, 0, 3, 2],
    [5, 2, 7, 2],
    [9, 4, 3, 2],
  ],
  [
    [5, 2, 7, 2],
    [4, 4, 3, 1],
    [9, 4, 3, 3],
  ],
  [
    [9, 5, 1, 3],
    [10, 4, 2, 2],
  ],
];

interface Colours {
  readonly skin: Rgb;
  readonly hair: Rgb;
  readonly shirt: Rgb;
  readonly trousers: Rgb;
}

function shaded(paint: Paint2D, colour: Rgb, [x, y, w, h]: Rect): void {
  paint.fillStyle = cssOf(colour);
  paint.fillRect(x, y, w, h);
  if (w > 2) {
    paint.fillStyle = cssOf(mix(colour, LIGHT, 0.28));
    paint.fillRect(x, y, 1, h);
    paint.fillStyle = cssOf(mix(colour, DARK, 0.3));
    paint.fillRect(x + w - 1, y, 1, h);
  }
}

function flat(paint: Paint2D, colour: Rgb, [x, y, w, h]: Rect): void {
  paint.fillStyle = cssOf(colour);
  paint.fillRect(x, y, w, h);
}

// Step 1 lifts the left leg and swings the right arm back; step 2 the opposite.
function front(paint: Paint2D, c: Colours, style: number, step: number, back: boolean): void {
  const lift = (leg: number) => (step === leg ? 1 : 0);
  for (const [leg, x] of [
    [1, 6],
    [2, 9],
  ] as const) {
    shaded(paint, c.trousers, [x, 18, 3, 5 - lift(leg)]);
    flat(paint, SHOES, [x, 23 - lift(leg), 3, 1]);
  }
  shaded(paint, c.shirt, [5, 11, 8, 7]);
  for (const [arm, x] of [
    [2, 4],
    [1, 13],
  ] as const) {
    const reach = step === arm ? 1 : 0;
    flat(paint, mix(c.shirt, DARK, 0.15), [x, 11, 1, 6 - reach]);
    flat(paint, c.skin, [x, 17 - reach, 1, 1]);
  }
  if (back) {
    if (style === 5) {
      shaded(paint, c.skin, [5, 3, 8, 8]);
      flat(paint, c.hair, [5, 8, 8, 2]);
    } else {
      shaded(paint, c.hair, [5, 2, 8, 9]);
      for (const rect of HAIR_FRONT[style] ?? []) flat(paint, c.hair, rect);
    }
    return;
  }
  shaded(paint, c.skin, [5, 3, 8, 8]);
  for (const rect of HAIR_FRONT[style] ?? []) flat(paint, c.hair, rect);
  flat(paint, EYES, [7, 7, 1, 1]);
  flat(paint, EYES, [10, 7, 1, 1]);
  flat(paint, mix(c.skin, DARK, 0.35), [8, 9, 2, 1]);
}

function side(paint: Paint2D, c: Colours, style: number, step: number): void {
  const legs: readonly Rect[] =
    step === 0
      ? [[7, 18, 4, 5]]
      : [
          [5, 18, 3, 5],
          [9, 18, 3, 5],
        ];
  const shoes: readonly Rect[] =
    step === 0
      ? [[6, 23, 5, 1]]
      : [
          [4, 23, 4, 1],
          [9, 23, 3, 1],
        ];
  legs.forEach((leg) => {
    shaded(paint, c.trousers, leg);
  });
  shoes.forEach((shoe) => {
    flat(paint, SHOES, shoe);
  });
  shaded(paint, c.shirt, [6, 11, 6, 7]);
  const hand = step === 1 ? 7 : step === 2 ? 10 : 8;
  flat(paint, mix(c.shirt, DARK, 0.2), [hand, 12, 2, 5]);
  flat(paint, c.skin, [hand, 17, 2, 1]);
  shaded(paint, c.skin, [5, 3, 7, 8]);
  for (const rect of HAIR_SIDE[style] ?? []) flat(paint, c.hair, rect);
  flat(paint, EYES, [6, 7, 1, 1]);
  flat(paint, mix(c.skin, DARK, 0.35), [5, 9, 2, 1]);
}

// Every transparent pixel beside an opaque one (looking below, left, right,
// above, in that order, within the cell) takes that neighbour darkened.
export function outlineCells(paint: Paint2D, width: number, height: number, cell: readonly [number, number]): void {
  const image = paint.getImageData(0, 0, width, height);
  const source = new Uint8ClampedArray(image.data);
  const out = image.data;
  const neighbours = [
    [0, 1],
    [-1, 0],
    [1, 0],
    [0, -1],
  ] as const;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const at = (y * width + x) * 4;
      if ((source[at + 3] ?? 0) > 0) continue;
      for (const [dx, dy] of neighbours) {
        const nx = x + dx;
        const ny = y + dy;
        if (Math.floor(nx / cell[0]) !== Math.floor(x / cell[0]) || Math.floor(ny / cell[1]) !== Math.floor(y / cell[1])) continue;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const from = (ny * width + nx) * 4;
        if ((source[from + 3] ?? 0) === 0) continue;
        const [r, g, b] = mix([source[from] ?? 0, source[from + 1] ?? 0, source[from + 2] ?? 0], OUTLINE, 0.7);
        out[at] = r;
        out[at + 1] = g;
        out[at + 2] = b;
        out[at + 3] = 255;
        break;
      }
    }
  }
  paint.putImageData(image, 0, 0);
}

function colours(look: BasicLook): Colours {
  const rgb = (hex: string) => rgbOfHex(hex) ?? [0, 0, 0];
  return { skin: rgb(look.skin), hair: rgb(look.hair), shirt: rgb(look.shirt), trousers: rgb(look.trousers) };
}

/** The pixel figure's sheet: 3 frames across, rows front, left, right, back. */
export function drawPixelFigure(look: BasicLook, createCanvas: CanvasFactory): PaintCanvas {
  const [width, height] = PIXEL_CELL;
  const sheet = createCanvas(width * COLUMNS, height * ROWS);
  const paint = context2d(sheet);
  paint.imageSmoothingEnabled = false;
  const c = colours(look);
  for (let step = 0; step < COLUMNS; step += 1) {
    paint.save();
    paint.translate(step * width, 0);
    front(paint, c, look.hairStyle, step, false);
    paint.translate(0, height);
    side(paint, c, look.hairStyle, step);
    paint.restore();
    paint.save();
    paint.translate(step * width, height * 3);
    front(paint, c, look.hairStyle, step, true);
    paint.restore();
  }
  outlineCells(paint, sheet.width, sheet.height, PIXEL_CELL);
  // The right row is the finished left row mirrored (outline included).
  const left = createCanvas(width * COLUMNS, height);
  context2d(left).drawImage(sheet as CanvasImageSource, 0, height, width * COLUMNS, height, 0, 0, width * COLUMNS, height);
  for (let step = 0; step < COLUMNS; step += 1) {
    paint.save();
    paint.translate((step + 1) * width, height * 2);
    paint.scale(-1, 1);
    paint.drawImage(left as CanvasImageSource, step * width, 0, width, height, 0, 0, width, height);
    paint.restore();
  }
  return sheet;
}
