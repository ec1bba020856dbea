import { describe, expect, it } from 'vitest';
import { opaqueBox, packSheet, PACK_WIDTH, shelfPack } from './pack';
import { parseManifest } from './manifest';
import { context2d } from './paint';
import { fake, fakeKit, napiCanvas, pictureWith, tinyManifestJson } from './test/fixtures';

describe('packing', () => {
  it.each([
    ['an empty cell', [], { x: 0, y: 0, w: 1, h: 1 }],
    ['one pixel', [[2, 3]], { x: 2, y: 3, w: 1, h: 1 }],
    [
      'corners of a box',
      [
        [1, 0],
        [3, 2],
      ],
      { x: 1, y: 0, w: 3, h: 3 },
    ],
  ] as const)('finds the opaque box of %s', (_, pixels, expected) => {
    // The cell is the second one of a two-cell row, so the stride matters.
    const sheet = pictureWith(
      8,
      4,
      pixels.map(([x, y]) => [x + 4, y, '#102030'] as const),
    );
    const data = context2d(sheet).getImageData(0, 0, 8, 4).data;
    expect(opaqueBox(data, 8, { x: 4, y: 0, w: 4, h: 4 })).toStrictEqual(expected);
  });

  it('places the tallest boxes first on shelves no wider than the texture, one pixel apart', () => {
    const { places, height } = shelfPack(
      [
        { w: 300, h: 10 },
        { w: 300, h: 30 },
        { w: 200, h: 20 },
      ],
      512,
    );
    expect(places).toStrictEqual([
      { x: 0, y: 31 },
      { x: 0, y: 0 },
      { x: 301, y: 0 },
    ]);
    expect(height).toBe(41);
  });

  it('packs every frame of a detailed sheet into a 512-wide texture with trims that put each picture back in its cell', () => {
    const actions = ['idle', 'walk', 'run', 'sit', 'dance', 'wave'].map((name) => ({ name, frames: 8, fps: 8, loop: name !== 'wave' }));
    const manifest = parseManifest(tinyManifestJson({ frame: [96, 96], directions: ['front', 'left', 'right', 'back'], actions }));
    if (manifest === null) throw new Error('manifest refused');
    const sheet = napiCanvas(96 * 8, 96 * 24);
    const paint = context2d(sheet);
    paint.fillStyle = '#ff0000';
    for (let row = 0; row < 24; row += 1)
      for (let column = 0; column < 8; column += 1) paint.fillRect(column * 96 + 30 + column, row * 96 + 20, 24, 60);
    const packed = packSheet(sheet, manifest, true, { createCanvas: napiCanvas, kit: fakeKit() });
    if (packed === null) throw new Error('not packed');
    expect(packed.texture.width).toBe(PACK_WIDTH);
    expect(packed.texture.height).toBeLessThan(96 * 24 * 0.5);
    expect(packed.character.worldWidth).toBe(48);
    expect(packed.character.anchor).toStrictEqual([48, 90]);
    const walk = packed.character.animations.get('walk')?.frames[2] ?? [];
    expect(walk).toHaveLength(8);
    walk.forEach((texture, column) => {
      const frame = fake(texture);
      expect([frame.cell, frame.trim, frame.frame.w, frame.frame.h]).toStrictEqual([[96, 96], [30 + column, 20], 24, 60]);
      expect(frame.frame.x + frame.frame.w).toBeLessThanOrEqual(PACK_WIDTH);
    });
  });

  it('refuses a sheet without walk and run', () => {
    const manifest = parseManifest(tinyManifestJson({ actions: [{ name: 'idle', frames: 1, fps: 1 }] }));
    expect(manifest).not.toBeNull();
    if (manifest === null) return;
    expect(packSheet(napiCanvas(32, 4), manifest, false, { createCanvas: napiCanvas, kit: fakeKit() })).toBeNull();
  });
});
