import { describe, expect, it } from 'vitest';
import { ComposePool, QUIET_LIMIT_MS, type ComposeJob, type ComposeReply, type WorkerLike } from './composeJobs';
import { parseManifest } from './manifest';
import type { PackedPixels } from './pack';
import { tinyManifestJson } from './test/fixtures';

const manifest = parseManifest(tinyManifestJson());
if (manifest === null) throw new Error('the test manifest does not parse');

// A worker that keeps its jobs until the test answers them.
class FakeWorker implements WorkerLike {
  readonly jobs: ComposeJob[] = [];
  onmessage: ((event: { readonly data: ComposeReply }) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  terminated = false;
  postMessage(job: ComposeJob): void {
    this.jobs.push(job);
  }
  terminate(): void {
    this.terminated = true;
  }
  answer(reply: ComposeReply): void {
    this.onmessage?.({ data: reply });
  }
}

const packedOf = (id: number): PackedPixels<ImageBitmap> => ({
  texture: { width: id, height: 1 } as ImageBitmap,
  cells: [],
});

function pool(size: number, spawnFails = false) {
  const workers: FakeWorker[] = [];
  const timers: (() => void)[] = [];
  const made = new ComposePool(
    () => {
      if (spawnFails) throw new Error('no workers here');
      const worker = new FakeWorker();
      workers.push(worker);
      return worker;
    },
    size,
    {
      setTimeout: (callback, ms) => {
        expect(ms).toBe(QUIET_LIMIT_MS);
        timers.push(callback);
        return timers.length;
      },
      clearTimeout: (handle) => {
        timers[(handle as number) - 1] = () => undefined;
      },
    },
  );
  return { made, workers, timers };
}

describe('composing looks in workers', () => {
  it('starts workers as needed, gives each job to the least busy, and answers each job with its own picture', async () => {
    const { made, workers } = pool(2);
    const jobs = [made.compose(manifest, [1]), made.compose(manifest, [2]), made.compose(manifest, [3])];
    expect(workers.map((w) => w.jobs.map((job) => job.slots[0]))).toEqual([[1, 3], [2]]);
    for (const worker of workers)
      for (const job of [...worker.jobs].reverse()) worker.answer({ id: job.id, packed: packedOf(job.slots[0] ?? 0) });
    expect((await Promise.all(jobs)).map((packed) => packed?.texture.width)).toEqual([1, 2, 3]);
    expect(workers[0]?.jobs[0]?.manifest).toBe(manifest);
  });

  it.each([
    [
      'a worker reports an error',
      (w: FakeWorker, id: number) => {
        w.answer({ id, error: 'no 2D canvas in workers' });
      },
    ],
    [
      'a worker fails',
      (w: FakeWorker) => {
        w.onerror?.(new Event('error'));
      },
    ],
  ] as const)('when %s, its jobs and every later job answer null and the workers are stopped', async (_what, fail) => {
    const { made, workers } = pool(2);
    const first = made.compose(manifest, [1]);
    const second = made.compose(manifest, [2]);
    const [one, two] = workers;
    if (!one || !two) throw new Error('two workers expected');
    fail(one, one.jobs[0]?.id ?? 0);
    expect(await Promise.all([first, second])).toEqual([null, null]);
    expect(workers.map((w) => w.terminated)).toEqual([true, true]);
    expect(await made.compose(manifest, [3])).toBeNull();
    expect(workers).toHaveLength(2);
    // A late answer from a stopped worker is ignored.
    two.answer({ id: two.jobs[0]?.id ?? 0, packed: packedOf(9) });
  });

  it('waits as long as the worker keeps answering, and gives up on one that goes quiet with jobs waiting', async () => {
    const { made, workers, timers } = pool(1);
    const first = made.compose(manifest, [1]);
    const second = made.compose(manifest, [2]);
    const worker = workers[0];
    if (!worker) throw new Error('a worker expected');
    // An answer restarts the wait: the first watch no longer ends anything.
    worker.answer({ id: worker.jobs[0]?.id ?? 0, packed: packedOf(1) });
    timers[0]?.();
    expect(worker.terminated).toBe(false);
    expect((await first)?.texture.width).toBe(1);
    // Then nothing more comes.
    timers.at(-1)?.();
    expect(await second).toBeNull();
    expect(worker.terminated).toBe(true);
  });

  it('answers null at once where workers cannot start', async () => {
    const { made } = pool(2, true);
    expect(await made.compose(manifest, [1])).toBeNull();
    expect(await made.compose(manifest, [2])).toBeNull();
  });
});
