// One drawing worker of the pool: runs its share of jobs and answers once.
import { workerData } from 'node:worker_threads';
import { runJob } from './jobs.mjs';

const { jobs, port, signal } = workerData;
try {
  port.postMessage({ results: jobs.map(([i, job]) => [i, runJob(job)]) });
  Atomics.store(signal, 0, 1);
} catch (e) {
  port.postMessage({ error: String(e?.stack ?? e) });
  Atomics.store(signal, 0, 2);
}
Atomics.notify(signal, 0);
