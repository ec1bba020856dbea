// A small avatar manifest and its part pictures, drawn here in the key
// ramps, for page tests that need the constructor before the service has
// its own art. Frames are 24 × 32; four facings; idle, walk, run.
import { createCanvas } from '@napi-rs/canvas';

const FRAME = [24, 32];
const ACTIONS = [
  { name: 'idle', frames: 1, fps: 1, loop: true },
  { name: 'walk', frames: 4, fps: 8, loop: true },
  { name: 'run', frames: 4, fps: 12, loop: true },
];
const FACINGS = 4;
const KEY = {
  primary: ['#3c0000', '#6e0000', '#a00000', '#d20000', '#fa0000'],
  secondary: ['#003c00', '#006e00', '#00a000', '#00d200', '#00fa00'],
  skin: ['#00003c', '#00006e', '#0000a0', '#0000d2', '#0000fa'],
};
const five = (hex) => [hex, hex, hex, hex, hex];

export const MANIFEST = {
  version: 'e2e-1',
  parts: {
    body: [{ id: 'plain' }],
    eyes: [{ id: 'classic' }, { id: 'wide' }],
    brows: [{ id: 'soft' }],
    mouth: [{ id: 'smile' }],
    face: [{ id: 'default' }],
    hair: [{ id: 'bald' }, { id: 'cap' }, { id: 'tall' }],
    facial_hair: [{ id: 'none' }],
    top: [{ id: 'shirt' }, { id: 'vest' }],
    bottom: [{ id: 'trousers' }],
    shoes: [{ id: 'boots' }],
    hat: [{ id: 'none' }],
    glasses: [{ id: 'none' }],
  },
  palettes: {
    skin: [['#8a5a3c', '#b07850', '#d09868', '#ecc09a', '#f8dcc0']],
    hair: [['#201820', '#302430', '#403040', '#5a4458', '#7a6078']],
    eyes: [five('#203060')],
    cloth: [
      ['#202850', '#303c70', '#405090', '#5068b0', '#7890d0'],
      ['#501818', '#782020', '#a03030', '#c84040', '#e07070'],
    ],
  },
  order: ['body', 'eyes', 'brows', 'mouth', 'face', 'bottom', 'shoes', 'top', 'facial_hair', 'hair', 'hat', 'glasses'],
  frame: FRAME,
  directions: ['front', 'left', 'right', 'back'],
  actions: ACTIONS,
};

// Shapes per part, in cell pixels: [ramp, shade, x, y, w, h]; a walking frame moves the legs.
const SHAPES = {
  'body/plain': (step) => [
    ['skin', 3, 8, 4, 8, 8],
    ['skin', 2, 15, 4, 1, 8],
    ['skin', 3, 7 - step, 17, 2, 5],
    ['skin', 3, 15 + step, 17, 2, 5],
  ],
  'eyes/classic': () => [
    ['secondary', 1, 10, 8, 1, 1],
    ['secondary', 1, 13, 8, 1, 1],
  ],
  'eyes/wide': () => [
    ['secondary', 1, 9, 8, 2, 1],
    ['secondary', 1, 13, 8, 2, 1],
  ],
  'mouth/smile': () => [['skin', 1, 11, 10, 2, 1]],
  'brows/soft': () => [
    ['primary', 1, 10, 7, 1, 1],
    ['primary', 1, 13, 7, 1, 1],
  ],
  'face/default': () => [
    ['skin', 4, 9, 9, 1, 1],
    ['skin', 4, 14, 9, 1, 1],
  ],
  'bottom/trousers': (step) => [
    ['primary', 2, 8, 20, 8, 3],
    ['primary', 2, 8 - step, 23, 3, 5],
    ['primary', 1, 13 + step, 23, 3, 5],
  ],
  'shoes/boots': (step) => [
    ['primary', 1, 7 - step, 28, 4, 2],
    ['primary', 1, 13 + step, 28, 4, 2],
  ],
  'top/shirt': () => [
    ['primary', 3, 7, 12, 10, 9],
    ['primary', 1, 16, 12, 1, 9],
    ['secondary', 3, 11, 12, 2, 2],
  ],
  'top/vest': () => [
    ['primary', 3, 7, 12, 10, 9],
    ['secondary', 3, 10, 12, 4, 9],
  ],
  'hair/cap': () => [['primary', 3, 7, 2, 10, 4]],
  'hair/tall': () => [
    ['primary', 3, 7, 0, 10, 6],
    ['primary', 2, 7, 6, 2, 4],
  ],
};

/** The part picture at `path` ("<layer>/<id>"), or null. */
export function partPicture(path) {
  const shapes = SHAPES[path];
  if (shapes === undefined) return null;
  const canvas = createCanvas(FRAME[0] * 8, FRAME[1] * ACTIONS.length * FACINGS);
  const paint = canvas.getContext('2d');
  ACTIONS.forEach((action, actionIndex) => {
    for (let facing = 0; facing < FACINGS; facing += 1) {
      for (let frame = 0; frame < action.frames; frame += 1) {
        const step = action.name === 'idle' ? 0 : [0, 1, 0, -1][frame];
        const x0 = frame * FRAME[0];
        const y0 = (actionIndex * FACINGS + facing) * FRAME[1];
        for (const [ramp, shade, x, y, w, h] of shapes(step)) {
          // The back view shows no face.
          if (facing === 3 && ramp === 'secondary' && path.startsWith('eyes/')) continue;
          paint.fillStyle = KEY[ramp][shade];
          paint.fillRect(x0 + x, y0 + y, w, h);
        }
      }
    }
  });
  return canvas.toBuffer('image/png');
}

/** A transparent 1 × 1 picture (stands in for the studio art). */
export function blankPicture() {
  return createCanvas(1, 1).toBuffer('image/png');
}

/** Answers the avatar art addresses (and the studio art) in a browser context. */
export async function serveAvatarArt(context) {
  await context.route('**/art/**', (route) => {
    const { pathname } = new URL(route.request().url());
    if (pathname === '/art/avatar/manifest.json') return route.fulfill({ json: MANIFEST });
    const part = /^\/art\/avatar\/parts\/(.+)\.png$/u.exec(pathname);
    if (part) {
      const body = partPicture(part[1]);
      return body === null ? route.fulfill({ status: 404 }) : route.fulfill({ body, contentType: 'image/png' });
    }
    if (pathname === '/art/studio-furniture.png' || pathname.startsWith('/art/models/'))
      return route.fulfill({ body: blankPicture(), contentType: 'image/png' });
    return route.continue();
  });
}
