// The sprite packs the page holds: the base pack loaded at start, a style pack
// loaded when a theme first asks for it and used once all its sheets are in.
import { Catalogue, packForTheme, type PackId, type PackTable, type Theme } from '@zarn/world';
import type { SheetStore } from './sheets';

export type PackTables = Readonly<Record<PackId, PackTable>>;

export interface LoadedPack {
  readonly catalogue: Catalogue;
  readonly objects: CanvasImageSource;
  readonly floors: CanvasImageSource;
  /** Null when the pack has no wall pieces. */
  readonly walls: CanvasImageSource | null;
}

export interface PackChoice {
  /** The pack to draw with now, or null before the base pack's sheets are in. */
  readonly pack: LoadedPack | null;
  /** Whether it is the theme's own pack. */
  readonly ready: boolean;
}

export function sheetUrl(origin: string, pack: PackId, sheet: string, version: string): string {
  const folder = pack === 'base' ? '' : `${encodeURIComponent(pack)}/`;
  return `${origin}/art/models/${folder}${sheet}.png?v=${encodeURIComponent(version)}`;
}

export class PackShelf {
  private readonly catalogues = new Map<PackId, Catalogue>();
  private readonly ready = new Map<PackId, LoadedPack>();
  private readonly loading = new Set<PackId>();
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly tables: PackTables,
    private readonly sheets: SheetStore,
    private readonly origin = '',
  ) {}

  catalogue(id: PackId): Catalogue {
    let c = this.catalogues.get(id);
    if (!c) {
      c = new Catalogue(id, this.tables[id]);
      this.catalogues.set(id, c);
    }
    return c;
  }

  /** Starts loading a pack's sheets unless it is ready or on its way. */
  load(id: PackId): void {
    if (this.ready.has(id) || this.loading.has(id)) return;
    const catalogue = this.catalogue(id);
    const names = catalogue.hasWalls ? ['objects', 'floors', 'walls'] : ['objects', 'floors'];
    const version = this.tables[id].version;
    this.loading.add(id);
    Promise.all(names.map((n) => this.sheets.load(sheetUrl(this.origin, id, n, version)))).then(
      ([objects, floors, walls]) => {
        this.loading.delete(id);
        if (!objects || !floors) return;
        this.ready.set(id, { catalogue, objects, floors, walls: walls ?? null });
        for (const listener of [...this.listeners]) listener();
      },
      () => {
        // The failed sheet is forgotten by the store; the next choice asks again.
        this.loading.delete(id);
      },
    );
  }

  loaded(id: PackId): LoadedPack | null {
    return this.ready.get(id) ?? null;
  }

  choose(theme: Theme | undefined): PackChoice {
    const id = packForTheme(theme);
    const own = this.ready.get(id);
    if (own) return { pack: own, ready: true };
    this.load('base');
    this.load(id);
    return { pack: this.ready.get('base') ?? null, ready: false };
  }

  /** Called whenever a pack's sheets have all arrived. */
  onReady(callback: () => void): () => void {
    this.listeners.add(callback);
    return () => this.listeners.delete(callback);
  }
}
