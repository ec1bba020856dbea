// Sprite sheets by address: each is fetched once; one that fails is forgotten
// so that the next request tries again.
import type { ImageLoader } from './canvas';

export class SheetStore {
  private readonly loaded = new Map<string, CanvasImageSource>();
  private readonly pending = new Map<string, Promise<CanvasImageSource>>();

  constructor(private readonly loadImage: ImageLoader) {}

  /** The sheet when it has loaded, else null. */
  get(url: string): CanvasImageSource | null {
    return this.loaded.get(url) ?? null;
  }

  load(url: string): Promise<CanvasImageSource> {
    const done = this.loaded.get(url);
    if (done) return Promise.resolve(done);
    const running = this.pending.get(url);
    if (running) return running;
    const p = this.loadImage(url).then(
      (img) => {
        this.pending.delete(url);
        this.loaded.set(url, img);
        return img;
      },
      (err: unknown) => {
        this.pending.delete(url);
        throw err;
      },
    );
    this.pending.set(url, p);
    return p;
  }
}
