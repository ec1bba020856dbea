import { describe, expect, it } from 'vitest';
import { composeLook } from './compose';
import { customColour, customShades, normaliseLook, SLOT } from './look';
import { context2d, type PaintCanvas, type Picture } from './paint';
import { KEY_RAMPS } from './recolour';
import { ImageData } from '@napi-rs/canvas';
import { napiCanvas, pictureWith, pixelAt, tinyManifest, tinyManifestJson } from './test/fixtures';

const manifest = tinyManifest();
const SHEET = [32, 12] as const;
const hex = (value: number) => `#${value.toString(16).padStart(6, '0')}`;

// Composes a look from pictures named by layer/part; every other picture is missing.
async function compose(look: readonly number[], pictures: Readonly<Record<string, PaintCanvas>>) {
  const requested: string[] = [];
  const slots = normaliseLook(look, manifest);
  const sheet = await composeLook(manifest, slots, {
    createCanvas: napiCanvas,
    picture: (url) => {
      const name = url.replace('/art/avatar/parts/', '').replace(/\.png\?v=.*$/u, '');
      requested.push(name);
      return Promise.resolve((pictures[name] as Picture | undefined) ?? null);
    },
  });
  return { sheet, requested, slots };
}

function lookWith(values: Partial<Record<keyof typeof SLOT, number>>): number[] {
  const look = Array.from({ length: 22 }, () => 0);
  for (const [name, value] of Object.entries(values)) look[SLOT[name as keyof typeof SLOT]] = value;
  return look;
}

const at = (x: number, y: number, colour: string) => [x, y, colour] as const;

describe('recolouring', () => {
  it('replaces key shades by rank and leaves other and transparent pixels alone', async () => {
    // A hair palette of two shades: ranks past the second take its last.
    const twoShades = tinyManifest({ palettes: { ...(tinyManifestJson().palettes as object), hair: [['#0a0b0c', '#141516']] } });
    const picture = napiCanvas(...SHEET);
    const paint = context2d(picture);
    const put = (x: number, rgba: readonly number[]) => {
      paint.putImageData(new ImageData(new Uint8ClampedArray(rgba), 1, 1), x, 0);
    };
    put(0, [0x6e, 0, 0, 255]); // primary shade 1 -> the palette's shade 1
    put(1, [0xfa, 0, 0, 255]); // primary shade 4 -> the palette's last
    put(2, [0, 0xa0, 0, 255]); // secondary, not mapped for hair: stays
    put(3, [0x3c, 0, 0, 0]); // transparent key colour: stays transparent
    put(4, [0x6f, 0, 0, 255]); // one off the key: stays
    put(5, [0, 0, 0xd2, 255]); // skin shade 3 -> the skin palette
    const slots = normaliseLook(lookWith({ hair: 2, hairColor: 0 }), twoShades);
    const sheet = await composeLook(twoShades, slots, {
      createCanvas: napiCanvas,
      picture: (url) => Promise.resolve(url.includes('/hair/spikes.') ? (picture as unknown as Picture) : null),
    });
    expect([0, 1, 2, 3, 4, 5].map((x) => pixelAt(sheet, x, 0))).toStrictEqual([
      [0x14, 0x15, 0x16, 255],
      [0x14, 0x15, 0x16, 255],
      [0, 0xa0, 0, 255],
      [0, 0, 0, 0],
      [0x6f, 0, 0, 255],
      [0xf0, 0xc8, 0xa0, 255],
    ]);
  });
});

describe('normalising a look', () => {
  it.each([
    ['hair -1 is the last hair part', lookWith({ hair: -1 }), SLOT.hair, 2],
    ['a part index past the end wraps', lookWith({ top: 5 }), SLOT.top, 1],
    ['a palette index past the end wraps', lookWith({ topColor: 4 }), SLOT.topColor, 1],
    ['a custom colour is kept', lookWith({ topColor: 4159 }), SLOT.topColor, 4159],
    ['a layer with one part is always 0', lookWith({ shoes: 9 }), SLOT.shoes, 0],
    ['a missing slot is 0', [1, 1], SLOT.hat, 0],
  ])('%s', (_, look, slot, expected) => {
    expect(normaliseLook(look, manifest)[slot]).toBe(expected);
  });

  it('gives a 16-slot look the default face parts, and a 22-slot look keeps its own', () => {
    const old = normaliseLook(lookWith({}).slice(0, 16), manifest);
    expect([old[SLOT.eyes], old[SLOT.brows], old[SLOT.mouth], old[SLOT.face]]).toStrictEqual([1, 1, 1, 1]);
    const full = normaliseLook(lookWith({}), manifest);
    expect([full[SLOT.eyes], full[SLOT.brows], full[SLOT.mouth], full[SLOT.face]]).toStrictEqual([0, 0, 0, 0]);
  });

  it('expands custom colour 64 to black and its five-shade ramp', () => {
    expect(customShades(customColour(0, 0, 0))).toStrictEqual([
      [22, 22, 35],
      [14, 14, 23],
      [6, 6, 10],
      [0, 0, 0],
      [89, 89, 89],
    ]);
    expect(customShades(customColour(15, 8, 0))[3]).toStrictEqual([255, 136, 0]);
  });
});

describe('composing a look', () => {
  it('draws the last hair part for -1, recoloured from a custom black', async () => {
    const spikes = pictureWith(
      ...SHEET,
      KEY_RAMPS.primary.map((key, x) => at(x, 0, hex(key))),
    );
    const { sheet, requested } = await compose(lookWith({ hair: -1, hairColor: 64 }), { 'hair/spikes': spikes });
    expect(requested).toContain('hair/spikes');
    expect([0, 1, 2, 3, 4].map((x) => pixelAt(sheet, x, 0))).toStrictEqual(customShades(64).map(([r, g, b]) => [r, g, b, 255]));
  });

  it('asks an old 16-slot look for the default eyes, brows, mouth and face', async () => {
    const { requested } = await compose(lookWith({}).slice(0, 16), {});
    expect(requested).toEqual(expect.arrayContaining(['eyes/classic', 'brows/soft', 'mouth/smile', 'face/default']));
  });

  it('leaves out the trousers under a top that covers them', async () => {
    const pictures = {
      'bottom/jeans': pictureWith(...SHEET, [at(1, 3, '#a00000')]),
      'top/robe': pictureWith(...SHEET, [at(1, 1, '#a00000')]),
    };
    const covered = await compose(lookWith({ top: 1 }), pictures);
    expect(covered.requested).not.toContain('bottom/jeans');
    expect(pixelAt(covered.sheet, 1, 3)[3]).toBe(0);
    expect(pixelAt(covered.sheet, 1, 1)[3]).toBe(255);
    const open = await compose(lookWith({ top: 0 }), { ...pictures, 'top/tee': pictures['top/robe'] });
    expect(pixelAt(open.sheet, 1, 3)[3]).toBe(255);
  });

  it("cuts the hair and the back hair under a hat's hair mask", async () => {
    const pictures = {
      'hair/bob__back': pictureWith(...SHEET, [at(0, 0, '#6e0000'), at(1, 0, '#6e0000')]),
      'hair/bob': pictureWith(...SHEET, [at(2, 0, '#6e0000'), at(3, 0, '#6e0000')]),
      'hat/cap': pictureWith(...SHEET, [at(3, 3, '#a00000')]),
      'hat/cap__hair_mask': pictureWith(...SHEET, [at(0, 0, '#ffffff'), at(2, 0, '#ffffff')]),
    };
    const masked = await compose(lookWith({ hair: 1, hat: 1 }), pictures);
    expect([0, 1, 2, 3].map((x) => pixelAt(masked.sheet, x, 0)[3])).toStrictEqual([0, 255, 0, 255]);
    expect(pixelAt(masked.sheet, 3, 3)[3]).toBe(255);
    const bare = await compose(lookWith({ hair: 1, hat: 0 }), pictures);
    expect([0, 1, 2, 3].map((x) => pixelAt(bare.sheet, x, 0)[3])).toStrictEqual([255, 255, 255, 255]);
  });

  it('skips a missing part picture and uses the first body part when the chosen one is missing', async () => {
    const pictures = { 'body/slim': pictureWith(...SHEET, [at(2, 2, '#0000d2')]), 'top/tee': pictureWith(...SHEET, [at(1, 1, '#d20000')]) };
    const { sheet, requested } = await compose(lookWith({ body: 1, glasses: 1, skin: 1, topColor: 1 }), pictures);
    expect(requested).toEqual(expect.arrayContaining(['body/broad', 'body/slim', 'glasses/round']));
    expect(pixelAt(sheet, 2, 2)).toStrictEqual([0x80, 0x50, 0x30, 255]);
    expect(pixelAt(sheet, 1, 1)).toStrictEqual([0xc0, 0x40, 0x40, 255]);
    expect([sheet.width, sheet.height]).toStrictEqual([32, 12]);
  });

  it('draws nothing for parts named none or bald', async () => {
    const { requested } = await compose(lookWith({ hair: 0, shoes: 0 }), {});
    expect(requested.filter((name) => name.startsWith('hair/') || name.startsWith('shoes/'))).toStrictEqual([]);
  });
});
