// Avatar composition: one constructor look and 50 distinct looks (composed,
// recoloured and packed) against drawing the same layer pictures once
// without recolouring, and the packed texture's bytes per character.
// Run: node --import tsx bench/avatars/avatar-bench.mjs
import { createCanvas } from '@napi-rs/canvas';
import { AvatarComposer } from '../../web/foundation/src/avatars/characterSource.ts';
import { composeLook, planLook, partUrl, sheetSize } from '../../web/foundation/src/avatars/compose.ts';
import { LOOK_SLOTS, normaliseLook } from '../../web/foundation/src/avatars/look.ts';
import { MANIFEST_URL, parseManifest } from '../../web/foundation/src/avatars/manifest.ts';
import { KEY_RAMPS } from '../../web/foundation/src/avatars/recolour.ts';

const LAYERS = ['body', 'eyes', 'brows', 'mouth', 'face', 'hair', 'facial_hair', 'top', 'bottom', 'shoes', 'hat', 'glasses'];
const ACTIONS = [
  ['idle', 4],
  ['walk', 8],
  ['run', 8],
  ['sit', 4],
  ['dance', 8],
  ['wave', 6],
];
const shade = (hex) => `#${hex.toString(16).padStart(6, '0')}`;
const five = (hex) => Array(5).fill(hex);

// A detailed manifest: 96-pixel frames, four facings, six parts per layer.
const json = {
  version: 'bench-1',
  parts: Object.fromEntries(
    LAYERS.map((layer) => [
      layer,
      Array.from({ length: 6 }, (_, i) => ({
        id: `${layer}${i}`,
        back: layer === 'hair' && i % 2 === 0,
        hair_mask: layer === 'hat' && i > 0,
      })),
    ]),
  ),
  palettes: {
    skin: [five('#f0c8a0'), five('#805030')],
    hair: [five('#302020'), five('#e0c040')],
    eyes: [five('#204080')],
    cloth: [five('#4060c0'), five('#c04040'), five('#40a040')],
  },
  order: LAYERS,
  frame: [96, 96],
  directions: ['front', 'left', 'right', 'back'],
  actions: ACTIONS.map(([name, frames]) => ({ name, frames, fps: 8, loop: name !== 'wave' })),
};
const manifest = parseManifest(json);
const [sheetWidth, sheetHeight] = sheetSize(manifest);

// Each layer's picture: a band of key-colour pixels in every cell, placed by layer.
function partPicture(seed) {
  const canvas = createCanvas(sheetWidth, sheetHeight);
  const paint = canvas.getContext('2d');
  const ramps = [KEY_RAMPS.primary, KEY_RAMPS.secondary, KEY_RAMPS.skin];
  for (let row = 0; row < sheetHeight / 96; row += 1) {
    for (let column = 0; column < 8; column += 1) {
      for (let band = 0; band < 5; band += 1) {
        paint.fillStyle = shade(ramps[(seed + band) % 3][band]);
        paint.fillRect(column * 96 + 30 + (seed % 7), row * 96 + 10 + seed * 5 + band * 3, 30, 3);
      }
    }
  }
  return canvas;
}
const pictures = new Map();
LAYERS.forEach((layer, index) => {
  for (let part = 0; part < 6; part += 1) {
    for (const suffix of ['', '__back', '__hair_mask'])
      pictures.set(partUrl(manifest, layer, `${layer}${part}${suffix}`), partPicture(index + part));
  }
});
const picture = (url) => Promise.resolve(pictures.get(url) ?? null);
const deps = { createCanvas, picture };

// Distinct looks: slot values from a small deterministic generator.
function look(seed) {
  let state = seed * 2654435761 + 1;
  return Array.from({ length: LOOK_SLOTS }, () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % 6;
  });
}

// The same pictures drawn once each, no recolouring, no packing.
function drawPlain(slots) {
  const plan = planLook(manifest, slots);
  const canvas = createCanvas(sheetWidth, sheetHeight);
  const paint = canvas.getContext('2d');
  for (const layer of plan.layers) {
    const found = pictures.get(partUrl(manifest, layer.layer, layer.names[0]));
    if (found) paint.drawImage(found, 0, 0);
  }
  return canvas;
}

async function median(runs, task) {
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    await task(i);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(runs / 2)];
}

const kit = {
  empty: {},
  sheet: () => ({ frame: (frame, cell, trim) => ({ frame, cell, trim }), destroy: () => undefined }),
  draw: () => undefined,
};
function composer() {
  return new AvatarComposer({
    createCanvas,
    kit,
    fetchJson: (url) => (url === MANIFEST_URL ? Promise.resolve(json) : Promise.reject(new Error('404'))),
    picture,
    collections: new Map(),
    collectionDeps: {
      fetchBytes: () => Promise.reject(new Error('none')),
      decode: () => Promise.reject(new Error('none')),
      digest: () => Promise.resolve(''),
      sleep: () => Promise.resolve(),
    },
    studioLook: () => true,
    baseVersion: '',
    actor: () => undefined,
    defer: (callback) => setTimeout(callback, 0),
  });
}

const slots = normaliseLook(look(1), manifest);
await composeLook(manifest, slots, deps); // warm-up
const plain = await median(9, () => drawPlain(slots));
const one = await median(9, () => composeLook(manifest, slots, deps));
console.log(
  `one look (${sheetWidth} × ${sheetHeight} sheet, ${planLook(manifest, slots).layers.length} layers): composed ${one.toFixed(1)} ms; drawn without recolouring ${plain.toFixed(1)} ms; ratio ${(one / plain).toFixed(2)}`,
);

// One run each: 50 composed sheets are a few hundred megabytes of canvas.
const keys = new Set(Array.from({ length: 50 }, (_, i) => look(i).join(',')));
if (keys.size !== 50) throw new Error('the bench looks are not distinct');
const fifty = await median(1, () => composer().preload(Array.from({ length: 50 }, (_, i) => ({ lk: look(i) }))));
const fiftyPlain = await median(1, () => {
  for (let i = 0; i < 50; i += 1) drawPlain(normaliseLook(look(i), manifest));
});
console.log(
  `50 distinct looks composed and packed: ${fifty.toFixed(0)} ms (${(fifty / 50).toFixed(1)} ms each); drawn without recolouring ${fiftyPlain.toFixed(0)} ms; ratio ${(fifty / fiftyPlain).toFixed(2)}`,
);

const measured = composer();
await measured.preload([{ lk: look(1) }]);
const packed = measured.composedLook(look(1));
const bytes = packed.texture.width * packed.texture.height * 4;
const sheetBytes = sheetWidth * sheetHeight * 4;
console.log(
  `texture per character: ${packed.texture.width} × ${packed.texture.height} = ${bytes} bytes, against ${sheetBytes} bytes for the unpacked sheet (ratio ${(bytes / sheetBytes).toFixed(3)})`,
);
