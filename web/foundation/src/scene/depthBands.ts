// The entity layer cut into bands of depth keys, each a render group of its
// own. Band k holds the children whose key lies in [k × BAND, (k + 1) × BAND)
// (keys below zero in the first), and the bands are drawn in key order, so
// the layer still draws every child by its key. The renderer rebuilds a
// render group's whole draw list when its order changes; with bands, a
// person walking past another rebuilds one band's list, a few dozen
// sprites, instead of the list of every piece of furniture on the map.
import { Container } from 'pixi.js';
import { orderByDepth } from './depth';

/** Depth key (world pixels of foot y) per band: four rows of cells. */
export const BAND = 64;

export class DepthBands {
  readonly view = new Container();
  /** Bands by index, created when first needed. */
  private readonly bands = new Map<number, Container>();
  /** Per band, the keys that changed since they were last handed over. */
  private readonly pending = new Map<Container, Map<Container, number>>();
  private moved = false;

  /** Draws `child` by `key`: at once when it enters a band, else from the commit that finds its band's order changed. */
  place(child: Container, key: number): void {
    const band = this.band(Math.max(0, Math.floor(key / BAND)));
    if (child.parent !== band) {
      this.forget(child);
      band.addChild(child);
      child.zIndex = key;
      this.moved = true;
      return;
    }
    let keys = this.pending.get(band);
    if (key === child.zIndex) {
      keys?.delete(child);
      return;
    }
    if (!keys) {
      keys = new Map();
      this.pending.set(band, keys);
    }
    keys.set(child, key);
  }

  remove(child: Container): void {
    this.forget(child);
    child.removeFromParent();
  }

  /** Hands keys over where a band's order changed; returns whether anything is drawn in a new order. */
  commit(): boolean {
    let changed = this.moved;
    this.moved = false;
    for (const [band, keys] of this.pending) if (orderByDepth(band, keys)) changed = true;
    return changed;
  }

  clear(): void {
    this.pending.clear();
  }

  private forget(child: Container): void {
    if (child.parent) this.pending.get(child.parent)?.delete(child);
  }

  private band(index: number): Container {
    const found = this.bands.get(index);
    if (found) return found;
    const band = new Container({ isRenderGroup: true, sortableChildren: true });
    band.eventMode = 'none';
    let at = 0;
    for (const other of this.bands.keys()) if (other < index) at += 1;
    this.bands.set(index, band);
    this.view.addChildAt(band, at);
    return band;
  }
}
