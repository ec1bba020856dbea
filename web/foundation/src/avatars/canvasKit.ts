// Textures for pictures drawn only onto canvases (lists, dialogs): plain
// records of where a frame lies, so previews need no renderer.
import type { Texture } from 'pixi.js';
import type { Box, Paint2D, Picture, TextureKit } from './paint';

interface CanvasTexture {
  readonly picture: Picture | null;
  readonly frame: Box;
  readonly trim: readonly [number, number];
}

const EMPTY: CanvasTexture = { picture: null, frame: { x: 0, y: 0, w: 0, h: 0 }, trim: [0, 0] };

export const canvasKit: TextureKit = {
  sheet(picture: Picture) {
    return {
      frame: (frame, _cell, trim) => ({ picture, frame, trim }) satisfies CanvasTexture as unknown as Texture,
      destroy: () => undefined,
    };
  },
  empty: EMPTY as unknown as Texture,
  draw(paint: Paint2D, texture: Texture, x: number, y: number, scale: number) {
    const { picture, frame, trim } = texture as unknown as CanvasTexture;
    if (picture === null) return;
    paint.drawImage(
      picture,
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
