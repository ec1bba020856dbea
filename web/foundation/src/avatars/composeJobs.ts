// Composing looks in workers (composeWorker.ts): started on first use, each
// job going to the one with the fewest waiting. Anything wrong with a worker
// (it cannot start, it reports an error, it goes quiet with jobs waiting)
// ends the pool: its jobs and every later one answer null, and the page
// composes those looks itself as before.
import type { AvatarManifest } from './manifest';
import type { PackedPixels } from './pack';

export interface ComposeJob {
  readonly id: number;
  readonly manifest: AvatarManifest;
  readonly slots: readonly number[];
}

export type ComposeReply =
  { readonly id: number; readonly packed: PackedPixels<ImageBitmap> } | { readonly id: number; readonly error: string };

/** What the pool needs of a worker (tests pass their own). */
export interface WorkerLike {
  postMessage(job: ComposeJob): void;
  onmessage: ((event: { readonly data: ComposeReply }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  terminate(): void;
}

export interface PoolTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

type Answer = (packed: PackedPixels<ImageBitmap> | null) => void;

interface Slot {
  readonly worker: WorkerLike;
  readonly waiting: Map<number, Answer>;
  /** Runs while jobs wait: restarted by every answer, it ends the pool when it fires. */
  watchdog: unknown;
}

/** A worker that answers nothing for this long while jobs wait is stuck (a job takes well under a second). */
export const QUIET_LIMIT_MS = 30_000;

export class ComposePool {
  private readonly slots: Slot[] = [];
  private broken = false;
  private nextId = 1;

  constructor(
    private readonly spawn: () => WorkerLike,
    private readonly size: number,
    private readonly timers: PoolTimers = {
      setTimeout: (callback, ms) => setTimeout(callback, ms),
      clearTimeout: (handle) => {
        clearTimeout(handle as ReturnType<typeof setTimeout>);
      },
    },
  ) {}

  /** The look composed and packed, or null when the workers cannot do it. */
  compose(manifest: AvatarManifest, slots: readonly number[]): Promise<PackedPixels<ImageBitmap> | null> {
    const slot = this.broken ? null : this.pick();
    if (slot === null) return Promise.resolve(null);
    const id = this.nextId++;
    return new Promise((resolve) => {
      slot.waiting.set(id, resolve);
      if (slot.watchdog === null) this.watch(slot);
      try {
        slot.worker.postMessage({ id, manifest, slots });
      } catch {
        this.break();
      }
    });
  }

  private watch(slot: Slot): void {
    if (slot.watchdog !== null) this.timers.clearTimeout(slot.watchdog);
    slot.watchdog =
      slot.waiting.size === 0
        ? null
        : this.timers.setTimeout(() => {
            this.break();
          }, QUIET_LIMIT_MS);
  }

  private pick(): Slot | null {
    if (this.slots.length < this.size) {
      const started = this.start();
      if (started !== null) return started;
    }
    let best: Slot | null = null;
    for (const slot of this.slots) if (best === null || slot.waiting.size < best.waiting.size) best = slot;
    return best;
  }

  private start(): Slot | null {
    let worker: WorkerLike;
    try {
      worker = this.spawn();
    } catch {
      this.broken = true;
      return null;
    }
    const slot: Slot = { worker, waiting: new Map(), watchdog: null };
    worker.onmessage = ({ data }) => {
      const answer = slot.waiting.get(data.id);
      if (answer === undefined) return;
      if ('error' in data) {
        this.break();
        return;
      }
      slot.waiting.delete(data.id);
      this.watch(slot);
      answer(data.packed);
    };
    worker.onerror = () => {
      this.break();
    };
    this.slots.push(slot);
    return slot;
  }

  private break(): void {
    this.broken = true;
    for (const slot of this.slots.splice(0)) {
      slot.worker.onmessage = null;
      slot.worker.onerror = null;
      slot.worker.terminate();
      if (slot.watchdog !== null) this.timers.clearTimeout(slot.watchdog);
      slot.watchdog = null;
      for (const answer of slot.waiting.values()) answer(null);
      slot.waiting.clear();
    }
  }
}
