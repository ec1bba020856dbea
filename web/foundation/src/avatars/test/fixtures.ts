// Small fixtures for the composer's tests: @napi-rs/canvas canvases, a
// texture kit that records what it cut, and a tiny manifest.
import { createCanvas } from '@napi-rs/canvas';
import type { Texture } from 'pixi.js';
import type { CanvasFactory, Paint2D, PaintCanvas, Picture, TextureKit } from '../paint';
import { context2d } from '../paint';
import { parseManifest, type AvatarManifest } from '../manifest';

export const napiCanvas = createCanvas as unknown as CanvasFactory;

export interface FakeTexture {
  readonly picture: Picture | null;
  readonly frame: { x: number; y: number; w: number; h: number };
  readonly cell: readonly [number, number];
  readonly trim: readonly [number, number];
}

export function fakeKit(): TextureKit & { destroyed: number } {
  const empty = { picture: null, frame: { x: 0, y: 0, w: 0, h: 0 }, cell: [0, 0], trim: [0, 0] } as FakeTexture;
  const kit = {
    destroyed: 0,
    empty: empty as unknown as Texture,
    sheet(picture: Picture) {
      return {
        frame: (frame: FakeTexture['frame'], cell: readonly [number, number], trim: readonly [number, number]) =>
          ({ picture, frame, cell, trim }) as unknown as Texture,
        destroy() {
          kit.destroyed += 1;
        },
      };
    },
    draw(paint: Paint2D, texture: Texture, x: number, y: number, scale: number) {
      const fake = texture as unknown as FakeTexture;
      if (fake.picture === null) return;
      const { frame, trim } = fake;
      paint.drawImage(
        fake.picture,
        frame.x,
        frame.y,
        frame.w,
        frame.h,
        x + trim[0] * scale,
        y + trim[1] * scale,
        frame.w * scale,
        frame.h * scale,
      );
    },
  };
  return kit;
}

export function fake(texture: Texture): FakeTexture {
  return texture as unknown as FakeTexture;
}

export type Pixel = readonly [number, number, number, number];

export function pixelAt(canvas: PaintCanvas, x: number, y: number): Pixel {
  const [r = 0, g = 0, b = 0, a = 0] = context2d(canvas).getImageData(x, y, 1, 1).data;
  return [r, g, b, a];
}

/** A picture of the given size with single pixels painted: [x, y, '#rrggbb']. */
export function pictureWith(width: number, height: number, pixels: readonly (readonly [number, number, string])[]): PaintCanvas {
  const canvas = napiCanvas(width, height);
  const paint = context2d(canvas);
  for (const [x, y, colour] of pixels) {
    paint.fillStyle = colour;
    paint.fillRect(x, y, 1, 1);
  }
  return canvas;
}

const five = (hex: string) => [hex, hex, hex, hex, hex];

/** A manifest with 4 × 4 frames, one facing and idle, walk, run of one frame each, as the service sends it. */
export function tinyManifestJson(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    version: 'test-1',
    parts: {
      body: [{ id: 'slim' }, { id: 'broad' }],
      eyes: [{ id: 'round' }, { id: 'classic' }],
      brows: [{ id: 'flat' }, { id: 'soft' }],
      mouth: [{ id: 'line' }, { id: 'smile' }],
      face: [{ id: 'plain' }, { id: 'default' }],
      hair: [{ id: 'bald' }, { id: 'bob', back: true }, { id: 'spikes' }],
      facial_hair: [{ id: 'none' }],
      top: [{ id: 'tee' }, { id: 'robe', coversBottom: true }],
      bottom: [{ id: 'jeans' }],
      shoes: [{ id: 'none' }],
      hat: [{ id: 'none' }, { id: 'cap', hair_mask: true }],
      glasses: [{ id: 'none' }, { id: 'round' }],
    },
    palettes: {
      skin: [five('#f0c8a0'), five('#805030')],
      hair: [five('#302020'), five('#e0c040')],
      eyes: [five('#204080')],
      cloth: [five('#4060c0'), five('#c04040'), five('#40a040')],
    },
    order: ['body', 'eyes', 'brows', 'mouth', 'face', 'bottom', 'shoes', 'top', 'facial_hair', 'hair', 'hat', 'glasses'],
    frame: [4, 4],
    directions: ['front'],
    actions: [
      { name: 'idle', frames: 1, fps: 1, loop: true },
      { name: 'walk', frames: 1, fps: 8, loop: true },
      { name: 'run', frames: 1, fps: 12, loop: true },
    ],
    ...overrides,
  };
}

export function tinyManifest(overrides: Record<string, unknown> = {}): AvatarManifest {
  const manifest = parseManifest(tinyManifestJson(overrides));
  if (manifest === null) throw new Error('fixture manifest refused');
  return manifest;
}
