// Runs drawing jobs on worker threads while the caller waits synchronously
// (the art program's entry point is synchronous). Each worker takes every
// n-th job; results come back in job order, so the output does not depend on
// how the work was shared.
import os from 'node:os';
import { Worker, MessageChannel, receiveMessageOnPort } from 'node:worker_threads';
import { runJob } from './jobs.mjs';

// The caller only waits, so every core can draw.
export function runJobs(jobs, threads = Math.min(8, os.availableParallelism())) {
  const n = Math.min(threads, jobs.length);
  if (n <= 1) return jobs.map(runJob);
  const running = [];
  for (let w = 0; w < n; w++) {
    const mine = jobs.map((job, i) => [i, job]).filter(([i]) => i % n === w);
    const signal = new Int32Array(new SharedArrayBuffer(4));
    const { port1, port2 } = new MessageChannel();
    const worker = new Worker(new URL('./worker.mjs', import.meta.url), {
      workerData: { jobs: mine, port: port2, signal },
      transferList: [port2],
    });
    worker.unref();
    running.push({ worker, port: port1, signal });
  }
  const results = new Array(jobs.length);
  let failure = null;
  // A worker that dies cannot say so to a caller that does not run its event
  // loop, so waiting has a limit far beyond any real run.
  const deadline = Date.now() + 10 * 60_000;
  for (const r of running) {
    while (Atomics.load(r.signal, 0) === 0) {
      if (Date.now() > deadline) {
        for (const other of running) other.worker.terminate();
        throw new Error('an art worker did not answer within ten minutes');
      }
      Atomics.wait(r.signal, 0, 0, 1000);
    }
    const message = receiveMessageOnPort(r.port)?.message;
    r.worker.terminate();
    if (!message || message.error) failure ??= new Error(message?.error ?? 'an art worker stopped without an answer');
    else for (const [i, result] of message.results) results[i] = result;
  }
  if (failure) throw failure;
  return results;
}
