// Host benchmarks, each a ratio against baselines measured in the same run:
//  1. host start to first window visible, against the web engine alone
//     (bench/engine_baseline) showing about:blank, and against the engine
//     embedded as the host embeds it (bench/embedding_baseline: extension,
//     three document-start scripts, secure CORS-enabled scheme) opening the
//     same start page, so the second ratio is the host's own cost;
//  2. the asset route's answer time for the entry module, against the same
//     file fetched from the local service (a query string never matches the
//     table, so "?n" sends the same request to the network) and against the
//     bare embedding's scheme serving the same bytes from the bundle folder.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';

// Timings of the sanitiser build say nothing about the product, so the
// benchmark runs the release build unless told otherwise and refuses a host
// built with AddressSanitizer. The harness reads ZARN_HOST_BIN when it is
// loaded, hence the dynamic import below. The sanitiser runtime shows as
// __asan_init among the dynamic symbols, linked in or imported.
const repo = resolve(import.meta.dirname, '..');
process.env.ZARN_HOST_BIN ||= join(repo, 'build/release/src/platform/linux/zarn');
process.env.ZARN_ENGINE_BASELINE ||= join(repo, 'build/release/bench/engine_baseline');
process.env.ZARN_EMBEDDING_BASELINE ||= join(dirname(process.env.ZARN_ENGINE_BASELINE), 'embedding_baseline');
for (const bin of [process.env.ZARN_HOST_BIN, process.env.ZARN_ENGINE_BASELINE, process.env.ZARN_EMBEDDING_BASELINE]) {
  if (!existsSync(bin)) {
    console.error(`host-bench: ${bin} does not exist; build it first (cmake --build --preset release)`);
    process.exit(2);
  }
}
const symbols = execFileSync('nm', ['-D', process.env.ZARN_HOST_BIN], { encoding: 'utf8', maxBuffer: 1 << 28 });
if (/\b__asan_init\b/.test(symbols)) {
  console.error(`host-bench: ${process.env.ZARN_HOST_BIN} is built with AddressSanitizer; benchmark the release build`);
  process.exit(2);
}
const { startXvfb, startService, freshUser, startHost, start, run, waitFor } = await import('../tests/e2e/host/harness.mjs');

const rounds = Number(process.env.ZARN_BENCH_ROUNDS || 7);
const batches = Number(process.env.ZARN_BENCH_BATCHES || 15);
const batchSize = 40;
const baselineBin = process.env.ZARN_ENGINE_BASELINE;
const embeddingBin = process.env.ZARN_EMBEDDING_BASELINE;
// The bundle the host's asset table was made from, and its extension.
const bundleDir = process.env.ZARN_E2E_BUNDLE || join(repo, 'web/bundle');
const extensionsDir = join(dirname(process.env.ZARN_HOST_BIN), 'web-extensions');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function timeToWindow(xvfb, launch, title) {
  const t0 = performance.now();
  const proc = launch();
  await waitFor(
    `window ${title}`,
    async () => {
      if (proc.exited) throw new Error(`exited early: ${proc.err}`);
      const r = await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], xvfb.env);
      return r.stdout.trim() !== '';
    },
    { every: 5, timeout: 30000 },
  );
  const ms = performance.now() - t0;
  await proc.stop();
  return ms;
}

// performance.now() is coarse in the web engine, so each sample times a
// batch of fetches; batches of the two kinds alternate.
const probe = `(() => {
  window.addEventListener('load', async () => {
    const entry = document.querySelector('script[type="module"][src]').getAttribute('src');
    let n = 0;
    const batch = async (url) => {
      const t = performance.now();
      for (let i = 0; i < ${batchSize}; i++) { const r = await fetch(url(), { cache: 'no-store' }); await r.arrayBuffer(); }
      return (performance.now() - t) / ${batchSize};
    };
    const table = [], network = [];
    for (let i = 0; i < ${batches}; i++) {
      table.push(await batch(() => entry));
      network.push(await batch(() => entry + '?n=' + n++));
    }
    await fetch('/dev/report', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ stage: 'bench', table, network }) });
  });
})();`;

const xvfb = await startXvfb();
const service = await startService({ shellScript: probe });
const startPage = `${service.origin}/s/default`;
const embedding = (title, url) => start(embeddingBin, [title, extensionsDir, service.origin, bundleDir, url], { env: xvfb.env });
try {
  const host = [],
    engine = [],
    embedded = [];
  for (let i = 0; i < rounds; i++) {
    engine.push(await timeToWindow(xvfb, () => start(baselineBin, ['ZarnBaseline'], { env: xvfb.env }), 'ZarnBaseline'));
    embedded.push(await timeToWindow(xvfb, () => embedding('ZarnEmbedding', startPage), 'ZarnEmbedding'));
    const user = freshUser();
    host.push(await timeToWindow(xvfb, () => startHost(user, xvfb, service.origin), 'Zarn'));
  }
  const h = median(host),
    e = median(engine),
    b = median(embedded);
  console.log(
    `start to first window: host ${h.toFixed(0)} ms, engine alone ${e.toFixed(0)} ms, bare embedding ${b.toFixed(0)} ms; ` +
      `host/engine ${(h / e).toFixed(2)}, bare embedding/engine ${(b / e).toFixed(2)}, host/bare embedding ${(h / b).toFixed(2)} (median of ${rounds}, alternating)`,
  );

  // One fetch report per program, in the order they are started.
  const fetchTimings = async (launch, index) => {
    const running = launch();
    const report = await waitFor('the fetch timings', () => service.reports().filter((r) => r.stage === 'bench')[index], {
      timeout: 120000,
    });
    await running.stop();
    return report;
  };
  const fromHost = await fetchTimings(() => startHost(freshUser(), xvfb, service.origin), 0);
  const fromBare = await fetchTimings(() => embedding('ZarnEmbeddingFetch', startPage), 1);
  const t = median(fromHost.table),
    n = median(fromHost.network),
    s = median(fromBare.table);
  console.log(
    `entry module fetch: asset route ${t.toFixed(3)} ms, local service ${n.toFixed(3)} ms, bare scheme ${s.toFixed(3)} ms; ` +
      `route/service ${(t / n).toFixed(2)}, route/bare scheme ${(t / s).toFixed(2)} (median of ${batches} batches of ${batchSize})`,
  );
} finally {
  await service.stop();
  await xvfb.stop();
}
