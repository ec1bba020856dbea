// The pictures of desktop activities shown on name tags, loaded once each
// from "/activity-icons/"; an unknown activity or a picture that fails to
// load shows none.

import { activityEntry } from '../desktop/activityCatalogue';

export class ActivityIcons {
  private readonly images = new Map<string, HTMLImageElement | null>();

  constructor(
    private readonly origin: string,
    private readonly changed: () => void,
  ) {}

  /** The icon for an activity; null while it loads or when there is none. */
  icon(app: string | undefined): HTMLImageElement | null {
    if (app === undefined || app === '') return null;
    const file = activityEntry(app)?.icon;
    if (file === undefined) return null;
    if (this.images.has(file)) return this.images.get(file) ?? null;
    this.images.set(file, null);
    const image = new Image(48, 48);
    image.onload = () => {
      this.images.set(file, image);
      this.changed();
    };
    image.src = `${this.origin}${file}`;
    return null;
  }

  destroy(): void {
    this.images.clear();
  }
}
