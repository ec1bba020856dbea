// Textures for the scene renderer: one PixiJS texture source per picture,
// a Texture per frame with the cell as its original size and the trim that
// places the cropped picture inside it.
import { Rectangle, Texture, TextureSource } from 'pixi.js';
import type { Paint2D, Picture, TextureKit, TextureSheet } from './paint';

export const pixiKit: TextureKit = {
  sheet(picture: Picture, smooth: boolean): TextureSheet {
    const source = TextureSource.from(picture);
    source.scaleMode = smooth ? 'linear' : 'nearest';
    const made: Texture[] = [];
    return {
      frame(frame, cell, trim) {
        const texture = new Texture({
          source,
          frame: new Rectangle(frame.x, frame.y, frame.w, frame.h),
          orig: new Rectangle(0, 0, cell[0], cell[1]),
          trim: new Rectangle(trim[0], trim[1], frame.w, frame.h),
        });
        made.push(texture);
        return texture;
      },
      destroy() {
        for (const texture of made) texture.destroy(false);
        source.destroy();
      },
    };
  },
  empty: Texture.EMPTY,
  draw(paint: Paint2D, texture: Texture, x: number, y: number, scale: number) {
    const resource = texture.source.resource as CanvasImageSource | undefined;
    if (resource === undefined || texture === Texture.EMPTY) return;
    const { frame } = texture;
    const trim = texture.trim as Rectangle | undefined;
    paint.drawImage(
      resource,
      frame.x,
      frame.y,
      frame.width,
      frame.height,
      x + (trim?.x ?? 0) * scale,
      y + (trim?.y ?? 0) * scale,
      frame.width * scale,
      frame.height * scale,
    );
  },
};
