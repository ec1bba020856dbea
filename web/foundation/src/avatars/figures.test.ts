import { describe, expect, it } from 'vitest';
import { gridCharacter } from './gridCharacter';
import { context2d, type Picture } from './paint';
import { basicLook } from './palettes';
import { drawPixelFigure, PIXEL_LAYOUT } from './pixelFigure';
import { drawSmoothFigure, SMOOTH_LAYOUT } from './smoothFigure';
import { fake, fakeKit, napiCanvas, pixelAt } from './test/fixtures';

describe('the pixel figure', () => {
  const look = basicLook({ sk: 1, hs: 5, hc: 1, sh: 4, pa: 1 });
  const sheet = drawPixelFigure(look, napiCanvas);

  it('outlines the figure with its neighbour darkened toward the outline colour', () => {
    // Above the bald head's top row: the skin below, 70% of the way to #120e1c.
    expect(pixelAt(sheet, 8, 2)).toStrictEqual([83, 67, 66, 255]);
    // Far from the figure nothing is drawn.
    expect(pixelAt(sheet, 0, 0)[3]).toBe(0);
  });

  it('draws the right row as the left row mirrored, cell by cell', () => {
    const paint = context2d(sheet);
    for (let column = 0; column < 3; column += 1) {
      const left = paint.getImageData(column * 18, 26, 18, 26).data;
      const right = paint.getImageData(column * 18, 52, 18, 26).data;
      const mirrored = new Uint8ClampedArray(right.length);
      for (let y = 0; y < 26; y += 1)
        for (let x = 0; x < 18; x += 1) mirrored.set(left.subarray((y * 18 + x) * 4, (y * 18 + x) * 4 + 4), (y * 18 + 17 - x) * 4);
      expect([...right]).toStrictEqual([...mirrored]);
    }
  });

  it('varies the hair by style and takes index 0 for an out-of-range colour', () => {
    const styles = [0, 1, 2, 3, 4, 5].map((hs) =>
      [...context2d(drawPixelFigure(basicLook({ hs }), napiCanvas)).getImageData(0, 0, 18, 26).data].join(),
    );
    expect(new Set(styles).size).toBe(6);
    expect(basicLook({ sh: 99, sk: -1 })).toMatchObject({ shirt: '#e05048', skin: '#f8d8b8' });
    expect(basicLook({})).toMatchObject({ skin: '#ecc09a', shirt: '#38c0b0' });
  });
});

describe('the procedural characters', () => {
  it.each([
    ['pixel', () => drawPixelFigure(basicLook({}), napiCanvas), PIXEL_LAYOUT, [54, 104], { idle: [1, 1], walk: [8, 4], run: [13, 4] }],
    ['smooth', () => drawSmoothFigure(basicLook({}), napiCanvas), SMOOTH_LAYOUT, [648, 416], { idle: [1, 1], walk: [10, 8], run: [15, 8] }],
  ] as const)('the %s figure has idle, walk and run in four facings', (_, draw, layout, size, animations) => {
    const sheet = draw();
    expect([sheet.width, sheet.height]).toStrictEqual(size);
    const character = gridCharacter(sheet as unknown as Picture, layout, fakeKit());
    for (const [name, [fps, frames]] of Object.entries(animations)) {
      const animation = character.animations.get(name);
      expect([animation?.fps, animation?.frames.length, animation?.frames[3]?.length]).toStrictEqual([fps, 4, frames]);
    }
    // The back row's standing frame sits in the fourth row of cells.
    const back = fake(character.animations.get('idle')?.frames[3]?.[0] ?? fakeKit().empty);
    expect(back.frame).toStrictEqual({ x: 0, y: layout.cell[1] * 3, w: layout.cell[0], h: layout.cell[1] });
  });
});
