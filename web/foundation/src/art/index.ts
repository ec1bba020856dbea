// The sprite catalogue and the map painter on the page.
export type { ArtCanvas, MapArt, SceneArt, SceneryPiece } from './sceneArt';
export type { CanvasFactory, ImageLoader } from './canvas';
export { browserCanvas, browserImage } from './canvas';
export { createSceneArt, floorScale, type SceneArtOptions, type SceneArtPainter, type PaintedMap } from './createSceneArt';
export { loadPackTables } from './packTables';
export type { PackTables } from './packs';
