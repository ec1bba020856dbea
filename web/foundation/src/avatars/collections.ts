// Collection outfits and pets: 256-pixel characters drawn ahead of time,
// fetched on demand, checked against their digest and kept in a small cache
// (16 entries, 48 MiB) with at most two downloads at a time.
import type { Character } from './character';
import type { Picture, TextureKit } from './paint';
import { readActions, sheetCharacter, type SheetAction, type SheetCharacter } from './sheetCharacter';

export type CollectionKind = 'outfit' | 'pet';

export interface CollectionEntry {
  readonly kind: CollectionKind;
  readonly id: string;
  readonly file: string;
  readonly sha256: string;
  readonly size: number;
  readonly actions: Readonly<Record<string, SheetAction>>;
  readonly thumbnail?: string;
  readonly thumbnailSHA?: string;
  readonly greeting?: string;
  readonly greetingSHA?: string;
}

export type CollectionsCatalogue = ReadonlyMap<string, CollectionEntry>;

export const COLLECTION_CELL = [256, 256] as const;
export const COLLECTION_ANCHOR = [128, 240] as const;
export const CACHE_ENTRIES = 16;
export const CACHE_BYTES = 48 * 1024 * 1024;
export const DOWNLOADS = 2;
const FETCH_TIMEOUT_MS = 15_000;
const RETRY_DELAYS_MS = [200, 400];
const WAIT_MS = 2500;

export function collectionKey(kind: CollectionKind, id: string): string {
  return `${kind}:${id}`;
}

/** The catalogue's entries that can be loaded; malformed ones are left out. */
export function readCatalogue(json: unknown): CollectionsCatalogue {
  const catalogue = new Map<string, CollectionEntry>();
  if (typeof json !== 'object' || json === null) return catalogue;
  for (const [key, raw] of Object.entries(json as Record<string, unknown>)) {
    if (typeof raw !== 'object' || raw === null) continue;
    const entry = raw as Record<string, unknown>;
    const kind = entry.kind;
    if ((kind !== 'outfit' && kind !== 'pet') || typeof entry.id !== 'string' || key !== collectionKey(kind, entry.id)) continue;
    if (typeof entry.file !== 'string' || typeof entry.sha256 !== 'string' || !/^[0-9a-f]{64}$/u.test(entry.sha256)) continue;
    const text = (name: string) => (typeof entry[name] === 'string' ? { [name]: entry[name] } : {});
    catalogue.set(key, {
      kind,
      id: entry.id,
      file: entry.file,
      sha256: entry.sha256,
      size: typeof entry.size === 'number' ? entry.size : 0,
      actions: readActions(entry.actions),
      ...text('thumbnail'),
      ...text('thumbnailSHA'),
      ...text('greeting'),
      ...text('greetingSHA'),
    });
  }
  return catalogue;
}

export function sheetUrl(file: string, sha: string): string {
  return `/art/office-collections/${encodeURIComponent(file)}?v=${sha.slice(0, 16)}`;
}

export function thumbnailUrl(entry: CollectionEntry): string {
  return sheetUrl(entry.thumbnail ?? `${entry.kind}-${entry.id}-thumb.png`, entry.thumbnailSHA ?? entry.sha256);
}

export interface CollectionDeps {
  readonly fetchBytes: (url: string, timeoutMs: number) => Promise<ArrayBuffer>;
  readonly decode: (bytes: ArrayBuffer) => Promise<Picture>;
  /** Lower-case hex SHA-256 of the bytes. */
  readonly digest: (bytes: ArrayBuffer) => Promise<string>;
  readonly kit: TextureKit;
  readonly sleep: (ms: number) => Promise<void>;
  readonly changed: () => void;
}

type State = 'idle' | 'loading' | 'loaded' | 'failed';

interface Slot {
  state: State;
  loaded?: SheetCharacter & { readonly pictures: readonly Picture[]; readonly bytes: number };
  holds: number;
  used: number;
}

export type CollectionState = 'absent' | 'queued' | State;

class DigestMismatch extends Error {}

export class CollectionLoader {
  private enabled = false;
  private readonly slots = new Map<string, Slot>();
  private readonly queue: string[] = [];
  private running = 0;
  private clock = 0;
  private readonly waiters = new Map<string, (() => void)[]>();

  constructor(
    private readonly catalogue: CollectionsCatalogue,
    private readonly deps: CollectionDeps,
  ) {}

  enable(on: boolean): void {
    if (this.enabled === on) return;
    this.enabled = on;
    this.deps.changed();
  }

  entry(kind: CollectionKind, id: string): CollectionEntry | undefined {
    return this.catalogue.get(collectionKey(kind, id));
  }

  entries(kind: CollectionKind): CollectionEntry[] {
    return [...this.catalogue.values()].filter((entry) => entry.kind === kind);
  }

  exists(kind: CollectionKind, id: string, forced = false): boolean {
    return (this.enabled || forced) && this.catalogue.has(collectionKey(kind, id));
  }

  state(kind: CollectionKind, id: string): CollectionState {
    const key = collectionKey(kind, id);
    if (!this.catalogue.has(key)) return 'absent';
    if (this.queue.includes(key)) return 'queued';
    return this.slots.get(key)?.state ?? 'idle';
  }

  /** The loaded character, or null while it loads (the load is queued). */
  character(kind: CollectionKind, id: string, forced = false): Character | null {
    if (!this.exists(kind, id, forced)) return null;
    const key = collectionKey(kind, id);
    const slot = this.slots.get(key);
    if (slot?.loaded !== undefined) {
      slot.used = ++this.clock;
      return slot.loaded.character;
    }
    this.request(key);
    return null;
  }

  /** Keeps the entry loaded (and loads it) until the returned release is called. */
  hold(kind: CollectionKind, id: string): () => void {
    const key = collectionKey(kind, id);
    if (!this.catalogue.has(key)) return () => undefined;
    const slot = this.slotOf(key);
    slot.holds += 1;
    this.request(key);
    let held = true;
    return () => {
      if (!held) return;
      held = false;
      slot.holds -= 1;
      this.evict();
    };
  }

  /** True once loaded; false after 2.5 seconds or on failure. */
  wait(kind: CollectionKind, id: string, forced = false): Promise<boolean> {
    const key = collectionKey(kind, id);
    if (this.character(kind, id, forced) !== null) return Promise.resolve(true);
    if (!this.exists(kind, id, forced) || this.slots.get(key)?.state === 'failed') return Promise.resolve(false);
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        done();
      }, WAIT_MS);
      const done = () => {
        clearTimeout(timer);
        const list = this.waiters.get(key) ?? [];
        this.waiters.set(
          key,
          list.filter((waiter) => waiter !== done),
        );
        resolve(this.slots.get(key)?.state === 'loaded');
      };
      this.waiters.set(key, [...(this.waiters.get(key) ?? []), done]);
    });
  }

  /** Forgets a failure and loads again. */
  retry(kind: CollectionKind, id: string): void {
    const key = collectionKey(kind, id);
    const slot = this.slots.get(key);
    if (slot?.state !== 'failed') return;
    slot.state = 'idle';
    this.request(key);
    this.deps.changed();
  }

  /** Bytes of the pictures the cache keeps now. */
  bytes(): number {
    let total = 0;
    for (const slot of this.slots.values()) total += slot.loaded?.bytes ?? 0;
    return total;
  }

  private slotOf(key: string): Slot {
    let slot = this.slots.get(key);
    if (slot === undefined) {
      slot = { state: 'idle', holds: 0, used: ++this.clock };
      this.slots.set(key, slot);
    }
    return slot;
  }

  // Queued unless it is loaded, loading or failed.
  private request(key: string): void {
    const slot = this.slotOf(key);
    if (slot.state !== 'idle') return;
    slot.state = 'loading';
    this.queue.push(key);
    this.pump();
  }

  private pump(): void {
    while (this.running < DOWNLOADS && this.queue.length > 0) {
      const key = this.queue.shift();
      const entry = key === undefined ? undefined : this.catalogue.get(key);
      if (key === undefined || entry === undefined) continue;
      this.running += 1;
      const slot = this.slotOf(key);
      void this.load(entry)
        .then(
          (loaded) => {
            slot.loaded = loaded;
            slot.state = 'loaded';
            slot.used = ++this.clock;
          },
          () => {
            slot.state = 'failed';
          },
        )
        .finally(() => {
          this.running -= 1;
          this.evict();
          for (const waiter of this.waiters.get(key) ?? []) waiter();
          this.deps.changed();
          this.pump();
        });
    }
  }

  private async picture(file: string, sha: string): Promise<Picture> {
    let attempt = 0;
    for (;;) {
      try {
        const bytes = await this.deps.fetchBytes(sheetUrl(file, sha), FETCH_TIMEOUT_MS);
        // A sheet that is not the one the catalogue names is refused outright.
        if ((await this.deps.digest(bytes)) !== sha) throw new DigestMismatch(file);
        return await this.deps.decode(bytes);
      } catch (error) {
        const delay = RETRY_DELAYS_MS[attempt];
        if (error instanceof DigestMismatch || delay === undefined) throw error;
        attempt += 1;
        await this.deps.sleep(delay);
      }
    }
  }

  private async load(entry: CollectionEntry) {
    const main = await this.picture(entry.file, entry.sha256);
    const greeting = entry.greeting !== undefined ? await this.picture(entry.greeting, entry.greetingSHA ?? '') : null;
    const standing = {
      cell: COLLECTION_CELL,
      anchor: COLLECTION_ANCHOR,
      worldWidth: entry.kind === 'outfit' ? 48 : 40,
      required: entry.kind === 'outfit' ? ['idle', 'walk', 'run'] : ['idle'],
    };
    const made = sheetCharacter(entry.actions, { main, greeting }, standing, this.deps.kit);
    if (made === null) throw new Error(`${entry.kind}:${entry.id} lacks its actions`);
    const pictures = greeting === null ? [main] : [main, greeting];
    return { ...made, pictures, bytes: pictures.reduce((sum, picture) => sum + picture.width * picture.height * 4, 0) };
  }

  // Beyond 16 entries or 48 MiB, the least recently used entry nobody holds goes with its textures.
  private evict(): void {
    for (;;) {
      const loaded = [...this.slots.entries()].filter(([, slot]) => slot.loaded !== undefined);
      if (loaded.length <= CACHE_ENTRIES && this.bytes() <= CACHE_BYTES) return;
      const victim = loaded.filter(([, slot]) => slot.holds === 0).sort(([, a], [, b]) => a.used - b.used)[0];
      if (victim === undefined) return;
      const [key, slot] = victim;
      for (const sheet of slot.loaded?.sheets ?? []) sheet.destroy();
      this.slots.delete(key);
    }
  }
}
