// Guided-walk requests as a flood: F sockets each sending `go` at R per
// second (half of them into a closed room, the costliest search) on a large
// floor, while another client pings. Reports that client's pong round trip
// at rest and under the flood (p50, p99, and p99 as a ratio to rest), and
// how the flooders' `go` were answered.
//
//   npx tsx bench/service/goFlood.bench.mjs [--flooders 10] [--rate 5000] [--seconds 5]
//
// Loopback only (127.0.0.1), bounded in count and time.
import { rmSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { Worker } from 'node:worker_threads';
import WebSocket from 'ws';
import { floorMap, percentile, startService } from './office.mjs';

const { values } = parseArgs({
  options: {
    flooders: { type: 'string', default: '10' },
    rate: { type: 'string', default: '5000' },
    seconds: { type: 'string', default: '5' },
  },
});
const flooders = Math.min(50, Math.max(1, Number(values.flooders) || 10));
const rate = Math.min(20_000, Math.max(1, Number(values.rate) || 5000));
const seconds = Math.min(30, Math.max(1, Number(values.seconds) || 5));
// Well inside the frame allowance of one socket.
const PING_MS = 50;

// A 128-cell floor with a closed 8 × 8 room in one corner.
const CELLS = 128;
const map = floorMap(CELLS);
map.walls = map.walls.map((row, y) =>
  y >= 100 && y <= 109 ? `${row.slice(0, 100)}#${y === 100 || y === 109 ? '########' : '........'}#${row.slice(110)}` : row,
);
const hole = { x: 104, y: 104 };

const service = await startService(map, flooders + 1);
const [observer, ...rest] = service.members;
const ws = new WebSocket(service.socketURL, { headers: { Cookie: observer.cookie } });
await new Promise((done, fail) => ws.once('message', done).once('error', fail));
// Round trip of each ping sent in the current window, by the time it was
// sent; one still unanswered when the window is read counts as infinitely
// late.
let window = new Map();
ws.on('message', (data) => {
  const msg = JSON.parse(data.toString());
  if (msg.t === 'pong' && window.has(msg.c)) window.set(msg.c, performance.now() - msg.c);
});
const pinger = setInterval(() => {
  const c = performance.now();
  window.set(c, Infinity);
  ws.send(JSON.stringify({ t: 'ping', c }));
}, PING_MS);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const measure = async (ms) => {
  window = new Map();
  await sleep(ms);
  const measured = window;
  // Late answers to the window's last pings still count.
  window = new Map();
  await sleep(2000);
  for (const [c, rtt] of window) measured.set(c, rtt);
  const sorted = Float64Array.from(measured.values()).sort();
  return { p50: percentile(sorted, 50), p99: percentile(sorted, 99), n: sorted.length, lost: sorted.filter((v) => v === Infinity).length };
};

const worker = new Worker(new URL('./goFlooder.mjs', import.meta.url), {
  workerData: { socketURL: service.socketURL, cookies: rest.map((m) => m.cookie), perSecond: rate, cells: CELLS, hole },
});
await new Promise((done) => worker.once('message', done));

await sleep(1000);
const atRest = await measure(seconds * 1000);
worker.postMessage('start');
await sleep(1000);
const flooded = await measure(seconds * 1000);
worker.postMessage('stop');
const counts = await new Promise((done) => worker.once('message', done));
await worker.terminate();

clearInterval(pinger);
ws.close();
// A stalled service may still be working through what it was sent.
const exited = new Promise((r) => service.child.once('exit', r));
service.child.kill('SIGTERM');
const stuck = setTimeout(() => service.child.kill('SIGKILL'), 3000);
await exited;
clearTimeout(stuck);
rmSync(service.dir, { recursive: true, force: true });

const fmt = (v) => (v === Infinity ? 'unanswered' : `${v.toFixed(2)} ms`);
console.log(
  `pong at rest: p50 ${fmt(atRest.p50)}, p99 ${fmt(atRest.p99)} (${atRest.n} pings, ${atRest.lost} unanswered); ` +
    `under ${flooders} × ${rate} go/s: p50 ${fmt(flooded.p50)}, p99 ${fmt(flooded.p99)} (${flooded.n} pings, ${flooded.lost} unanswered); ` +
    `p99 flooded/rest ${(flooded.p99 / atRest.p99).toFixed(1)}; ` +
    `go sent ${counts.sent} (${counts.held} held back by a full send buffer), answered ${counts.answered} (${counts.refused} ok:false)`,
);
