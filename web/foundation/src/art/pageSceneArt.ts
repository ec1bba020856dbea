// The scene art as the page uses it: DOM canvases, sheets loaded as images
// from the service's art addresses, tables fetched with the page's assets.
import { browserCanvas, browserImage } from './canvas';
import { createSceneArt, type SceneArtPainter } from './createSceneArt';
import { loadPackTables } from './packTables';

export async function createPageSceneArt(): Promise<SceneArtPainter> {
  const tables = await loadPackTables();
  return createSceneArt({ tables, createCanvas: browserCanvas, loadImage: browserImage });
}
