// A Graphics painted again only when what it shows changes. Clearing a
// Graphics, even one that stays empty, makes PixiJS rebuild the draw list
// of its whole render group at the next render, so a layer that painted
// the same marks afresh every frame would rebuild every frame for nothing.
import { Graphics } from 'pixi.js';

export class Sketch {
  readonly graphics = new Graphics();
  private painted: string | null = null;

  /**
   * Paints with `paint` on a cleared graphic when `key`, which names
   * everything the painting depends on, differs from the last painted one.
   * Returns whether it painted.
   */
  paint(key: string, paint: (g: Graphics) => void): boolean {
    if (key === this.painted) return false;
    this.painted = key;
    this.graphics.clear();
    paint(this.graphics);
    return true;
  }
}
