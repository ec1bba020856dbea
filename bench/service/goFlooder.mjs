// The flooding sockets of goFlood.bench.mjs, in a thread of their own so
// that sending does not delay the measuring client's event loop.
import { parentPort, workerData } from 'node:worker_threads';
import WebSocket from 'ws';

const { socketURL, cookies, perSecond, cells, hole } = workerData;
const BATCH_MS = 10;
const sockets = cookies.map((cookie) => new WebSocket(socketURL, { headers: { Cookie: cookie } }));
await Promise.all(sockets.map((ws) => new Promise((done, fail) => ws.once('message', done).once('error', fail))));
let seed = 12345;
const rand = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
// A socket whose buffer is this full sends nothing more until it drains:
// the service reads no faster than it can, and memory here stays bounded.
const FULL = 1 << 20;
let sent = 0;
let held = 0;
let answered = 0;
let refused = 0;
for (const ws of sockets) {
  ws.on('message', (data) => {
    const msg = JSON.parse(data.toString());
    if (msg.t !== 'go') return;
    answered++;
    if (!msg.ok) refused++;
  });
}
const perBatch = Math.round((perSecond * BATCH_MS) / 1000);
let timer;
parentPort.on('message', (command) => {
  if (command === 'start') {
    timer = setInterval(() => {
      for (const ws of sockets) {
        if (ws.bufferedAmount > FULL) {
          held += perBatch;
          continue;
        }
        for (let i = 0; i < perBatch; i++) {
          // Every other one into the closed room: no way in, so the search
          // has the most to look through before it gives up.
          const to = i % 2 === 0 ? hole : { x: 1 + Math.floor(rand() * (cells - 2)), y: 1 + Math.floor(rand() * (cells - 2)) };
          ws.send(JSON.stringify({ t: 'go', ...to }));
          sent++;
        }
      }
    }, BATCH_MS);
  } else {
    clearInterval(timer);
    for (const ws of sockets) ws.close();
    parentPort.postMessage({ sent, held, answered, refused });
  }
});
parentPort.postMessage('ready');
