// The catalogue and the painter behind the scene renderer: for a map and a
// theme, the floor picture and every depth-sorted piece, from the best pack
// loaded now.
import { MODEL_TABLES, packForTheme, studioLook, type MapRecord, type ModelTables, type PackId, type Theme } from '@zarn/world';
import { SpriteBaker } from './bake';
import { context2d, type CanvasFactory, type ImageLoader } from './canvas';
import { MissingLog } from './missing';
import { PackShelf, type LoadedPack, type PackTables } from './packs';
import { bakeClassic } from './painting/classic';
import { bakeFloors, drawPieces } from './painting/floors';
import { WallPainter, type DaylightWindow, type WallStrip } from './painting/walls';
import type { ArtCanvas, MapArt, SceneArt, SceneryPiece } from './sceneArt';
import { propScenery } from './scenery';
import { SheetStore } from './sheets';
import { SpritePainter } from './sprites';

export interface SceneArtOptions {
  readonly tables: PackTables;
  readonly createCanvas: CanvasFactory;
  readonly loadImage: ImageLoader;
  /** Prefix of the art addresses ("" for the page's own origin). */
  readonly origin?: string;
  readonly modelTables?: ModelTables;
  /** Where unknown names are reported, once each. */
  readonly warn?: (message: string) => void;
}

/** Texture scale of the floor picture: 2, 1, or the fraction that keeps the longer side within the limit. */
export function floorScale(map: MapRecord, maxTexture = 2048): number {
  const side = Math.max(map.w, map.h) * 16;
  const limit = Math.min(2048, maxTexture);
  if (side * 2 <= limit) return 2;
  if (side <= limit) return 1;
  return limit / side;
}

export interface PaintedMap extends MapArt {
  /** The pack it was drawn with (null before even the base pack has loaded). */
  readonly pack: PackId | null;
}

export interface SceneArtPainter extends SceneArt {
  paint(map: MapRecord, theme: Theme, scale?: number): PaintedMap;
  /** The whole map at one device pixel per world pixel: floors, furniture and walls. */
  fullPicture(map: MapRecord, theme: Theme): ArtCanvas;
  /** Names the maps asked for that no pack had. */
  readonly missing: MissingLog;
  readonly shelf: PackShelf;
}

export function createSceneArt(options: SceneArtOptions): SceneArtPainter {
  const make = options.createCanvas;
  const tables = options.modelTables ?? MODEL_TABLES;
  const missing = new MissingLog(options.warn);
  const shelf = new PackShelf(options.tables, new SheetStore(options.loadImage), options.origin ?? '');
  const baker = new SpriteBaker(make, tables);
  const walls = new WallPainter(make);
  const painters = new Map<LoadedPack, SpritePainter>();
  const painterFor = (pack: LoadedPack | null): SpritePainter | null => {
    if (!pack) return null;
    let p = painters.get(pack);
    if (!p) {
      p = new SpritePainter(pack, make, missing);
      painters.set(pack, p);
    }
    return p;
  };
  shelf.load('base');

  // A style pack finishing its load calls back once per waiting map install.
  const waiting = new Set<() => void>();
  let wanted: PackId | null = null;
  shelf.onReady(() => {
    if (wanted === null || !shelf.loaded(wanted)) return;
    wanted = null;
    for (const cb of [...waiting]) cb();
  });

  const scenery = (map: MapRecord, theme: Theme, painter: SpritePainter | null, daylight: DaylightWindow[]): SceneryPiece[] => {
    if (!painter) return [];
    const classic = theme === 'classic';
    const pieces: SceneryPiece[] = [];
    map.props.forEach((p, i) => {
      if (classic && p.model === undefined) return;
      pieces.push(...propScenery(map, i, painter, baker, tables));
    });
    const strips: WallStrip[] = classic
      ? []
      : painter.pack.walls !== null
        ? walls.blockStrips(map, painter, daylight)
        : walls.fallbackStrips(map, painter);
    strips.push(...walls.thinStrips(map, painter));
    for (const s of strips) pieces.push({ ...s, low: false, prop: -1, role: 'wall' });
    return pieces;
  };

  const blank = (map: MapRecord, scale: number): ArtCanvas => {
    const c = make(Math.max(1, Math.ceil(map.w * 16 * scale)), Math.max(1, Math.ceil(map.h * 16 * scale)));
    const ctx = context2d(c);
    ctx.fillStyle = '#aabf9e';
    ctx.fillRect(0, 0, c.width, c.height);
    return c;
  };

  const floorPicture = (
    map: MapRecord,
    theme: Theme,
    painter: SpritePainter | null,
    scale: number,
    daylight: DaylightWindow[],
    furniture?: SceneryPiece[],
  ): ArtCanvas => {
    if (theme === 'classic') {
      // Props with models and thin walls stand in the scenery; the rest is painted in.
      const flat = bakeClassic(make, map, painter, { tables });
      if (scale === 1) return flat;
      const c = make(Math.max(1, Math.ceil(map.w * 16 * scale)), Math.max(1, Math.ceil(map.h * 16 * scale)));
      const ctx = context2d(c);
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(flat, 0, 0, c.width, c.height);
      return c;
    }
    if (!painter) return blank(map, scale);
    return bakeFloors(make, map, painter, { scale, daylight, furniture, tables });
  };

  return {
    missing,
    shelf,
    paint(map, theme, scale = floorScale(map)) {
      const choice = shelf.choose(theme);
      const own = packForTheme(theme);
      if (!choice.ready) wanted = own;
      const painter = painterFor(choice.pack);
      const daylight: DaylightWindow[] = [];
      const pieces = scenery(map, theme, painter, daylight);
      const floor = floorPicture(map, theme, painter, scale, daylight);
      return { floor, scale, pieces, packReady: choice.ready, pack: choice.pack?.catalogue.id ?? null };
    },
    fullPicture(map, theme) {
      const painter = painterFor(shelf.choose(theme).pack);
      const daylight: DaylightWindow[] = [];
      const pieces = scenery(map, theme, painter, daylight);
      if (theme === 'classic') {
        const flat = floorPicture(map, theme, painter, 1, daylight);
        drawPieces(context2d(flat), pieces);
        return flat;
      }
      return floorPicture(map, theme, painter, 1, daylight, pieces);
    },
    onPackReady(callback) {
      waiting.add(callback);
      return () => waiting.delete(callback);
    },
    studioLook,
    seats: (theme) => shelf.choose(theme).pack?.catalogue,
  };
}
