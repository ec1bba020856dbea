// The art route's answer for a sheet against a bare node:http server that
// answers the same bytes from memory, in the same run: requests per second
// and mean answer time for each, and the ratio route/bare, for the full
// picture (200) and for a revalidation (If-None-Match, 304 on the route).
// Rounds alternate between the two servers so drift hits both alike.
//
//   npx tsx bench/art/route.bench.mjs [--requests 4000] [--concurrency 8] [--rounds 5]
//
// Reads the art folder as the build leaves it (art/out); run npm run art first.
import { existsSync, readFileSync } from 'node:fs';
import { Agent, createServer, request } from 'node:http';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { artRoutes } from '../../service/src/routes/art.ts';
import { listen, Router } from '../../service/src/server.ts';

const { values } = parseArgs({
  options: {
    requests: { type: 'string', default: '4000' },
    concurrency: { type: 'string', default: '8' },
    rounds: { type: 'string', default: '5' },
  },
});
const requests = Math.min(200_000, Math.max(100, Number(values.requests) || 4000));
const concurrency = Math.min(32, Math.max(1, Number(values.concurrency) || 8));
const rounds = Math.min(21, Math.max(1, Number(values.rounds) || 5));

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');
const artDir = join(repoRoot, 'art', 'out');
if (!existsSync(join(artDir, 'models', 'objects.png'))) {
  console.error(`no art in ${artDir}: run npm run art first`);
  process.exit(1);
}
const sheet = readFileSync(join(artDir, 'models', 'objects.png'));
const { version } = JSON.parse(readFileSync(join(artDir, 'models', 'table.json'), 'utf8'));
const path = `/art/models/objects.png?v=${version}`;

const router = new Router();
artRoutes(artDir)(router, { dev: false, log: () => {} });
const route = await listen(router, () => {}, { host: '127.0.0.1', port: 0 });

const bare = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': sheet.length });
  res.end(sheet);
});
await new Promise((done) => bare.listen(0, '127.0.0.1', done));
const barePort = bare.address().port;

function get(agent, port, headers) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, agent, headers }, (res) => {
      let bytes = 0;
      res.on('data', (chunk) => (bytes += chunk.length));
      res.on('end', () => done([res.statusCode, bytes]));
      res.on('error', fail);
    });
    req.on('error', fail);
    req.end();
  });
}

// `requests` answers over `concurrency` kept-alive connections; milliseconds.
async function round(port, headers, expected) {
  const agent = new Agent({ keepAlive: true, maxSockets: concurrency });
  let left = requests;
  const t0 = performance.now();
  await Promise.all(
    Array.from({ length: concurrency }, async () => {
      while (left-- > 0) {
        const [status, bytes] = await get(agent, port, headers);
        if (status !== expected.status || bytes !== expected.bytes) throw new Error(`answered ${status} with ${bytes} bytes`);
      }
    }),
  );
  const ms = performance.now() - t0;
  agent.destroy();
  return ms;
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

try {
  const first = await new Promise((done) => request({ host: '127.0.0.1', port: route.port, path }, done).end());
  const etag = first.headers.etag;
  first.resume();
  const cases = [
    ['full answer', {}, { status: 200, bytes: sheet.length }, { status: 200, bytes: sheet.length }],
    ['revalidation', { 'If-None-Match': etag }, { status: 304, bytes: 0 }, { status: 200, bytes: sheet.length }],
  ];
  console.log(
    `sheet models/objects.png: ${sheet.length} bytes; ${requests} requests over ${concurrency} connections, median of ${rounds} rounds`,
  );
  for (const [name, headers, routeAnswer, bareAnswer] of cases) {
    // One warm-up round each (the route reads the file into memory then).
    await round(route.port, headers, routeAnswer);
    await round(barePort, {}, bareAnswer);
    const routeMs = [];
    const bareMs = [];
    for (let i = 0; i < rounds; i++) {
      routeMs.push(await round(route.port, headers, routeAnswer));
      bareMs.push(await round(barePort, {}, bareAnswer));
    }
    const r = median(routeMs);
    const b = median(bareMs);
    const line = (label, ms) =>
      `${label} ${((requests / ms) * 1000).toFixed(0)} req/s, ${((ms * 1000 * concurrency) / requests).toFixed(0)} µs per answer`;
    console.log(`${name}: ${line('art route', r)}; ${line('bare server (200 from memory)', b)}; ratio route/bare ${(r / b).toFixed(2)}`);
  }
} finally {
  await route.close();
  await new Promise((done) => bare.close(done));
}
