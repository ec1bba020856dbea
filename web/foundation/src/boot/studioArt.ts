// The studio art: the furniture picture and the model sheets of the sprite
// catalogue. The catalogue registers its sheets (with its atlas version);
// when any picture fails the page falls back to the "classic" theme.

export const STUDIO_FURNITURE = '/art/studio-furniture.png';

const sheets = new Set<string>();

// `sheet` as "objects", "floors", "walls"; `version` the catalogue's atlas version.
export function registerStudioSheet(sheet: string, version: string): void {
  sheets.add(`/art/models/${encodeURIComponent(sheet)}.png?v=${encodeURIComponent(version)}`);
}

export function studioArtPaths(): string[] {
  return [STUDIO_FURNITURE, ...sheets];
}

export type ImageLoader = (url: string) => Promise<void>;

export const loadImage: ImageLoader = (url) =>
  new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      resolve();
    };
    image.onerror = () => {
      reject(new Error(`could not load ${url}`));
    };
    image.src = url;
  });

// True when every picture loaded.
export async function preloadStudioArt(load: ImageLoader = loadImage, origin: string = window.location.origin): Promise<boolean> {
  try {
    await Promise.all(studioArtPaths().map((path) => load(new URL(path, origin).href)));
    return true;
  } catch {
    return false;
  }
}
