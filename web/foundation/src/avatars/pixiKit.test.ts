// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { Texture } from 'pixi.js';
import type { Picture } from './paint';
import { pixiKit } from './pixiKit';

function canvas(width: number, height: number): Picture {
  const element = document.createElement('canvas');
  element.width = width;
  element.height = height;
  return element;
}

describe('PixiJS textures of a packed sheet', () => {
  it('cuts frames whose original size is the cell and whose trim puts the picture back in it', () => {
    const sheet = pixiKit.sheet(canvas(512, 64), false);
    const texture = sheet.frame({ x: 10, y: 20, w: 30, h: 40 }, [96, 96], [33, 44]);
    expect([texture.frame.x, texture.frame.y, texture.frame.width, texture.frame.height]).toStrictEqual([10, 20, 30, 40]);
    expect([texture.orig.width, texture.orig.height]).toStrictEqual([96, 96]);
    expect([texture.trim.x, texture.trim.y, texture.trim.width, texture.trim.height]).toStrictEqual([33, 44, 30, 40]);
    // Sprites size themselves by the original, so a trimmed frame stands where its cell does.
    expect([texture.width, texture.height]).toStrictEqual([96, 96]);
    expect(texture.source.scaleMode).toBe('nearest');
    expect(pixiKit.sheet(canvas(8, 8), true).frame({ x: 0, y: 0, w: 8, h: 8 }, [8, 8], [0, 0]).source.scaleMode).toBe('linear');
    expect(pixiKit.empty).toBe(Texture.EMPTY);
  });
});
