// A character cut from a plain grid sheet: one row per facing, animations as
// lists of columns. Used by the procedural figures, whose cells are small
// enough that trimming would not pay.
import type { Texture } from 'pixi.js';
import type { Animation, Character } from './character';
import type { Picture, TextureKit } from './paint';

export interface GridAnimation {
  readonly fps: number;
  readonly columns: readonly number[];
}

export interface GridLayout {
  readonly cell: readonly [number, number];
  readonly anchor: readonly [number, number];
  readonly worldWidth: number;
  readonly smooth: boolean;
  readonly animations: Readonly<Record<string, GridAnimation>>;
}

export function gridCharacter(sheet: Picture, layout: GridLayout, kit: TextureKit): Character {
  const textures = kit.sheet(sheet, layout.smooth);
  const [width, height] = layout.cell;
  const rows = Math.floor(sheet.height / height);
  const animations = new Map<string, Animation>();
  for (const [name, grid] of Object.entries(layout.animations)) {
    const frames = Array.from({ length: rows }, (_, row): Texture[] =>
      grid.columns.map((column) => textures.frame({ x: column * width, y: row * height, w: width, h: height }, layout.cell, [0, 0])),
    );
    animations.set(name, { fps: grid.fps, loop: true, frames });
  }
  return { animations, cell: layout.cell, anchor: layout.anchor, worldWidth: layout.worldWidth };
}
