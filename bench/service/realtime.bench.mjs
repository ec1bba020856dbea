// The local service's office socket under load: N simulated people on
// loopback, each changing direction 2.5 times a second. Reports the delay
// from sending `in` to the arrival of the first `w` that shows the new
// direction at each person who sees the mover (percentiles, and as a ratio
// to the socket round trip measured by `ping` in the same run), the
// service's CPU use and its memory per connected person.
//
//   npx tsx bench/service/realtime.bench.mjs [--clients 100,500] [--seconds 10] [--scenes floor,office]
//
// Loopback only (127.0.0.1), bounded in count and time.
import { rmSync } from 'node:fs';
import { parseArgs } from 'node:util';
import WebSocket from 'ws';
import { demoMap } from '../../service/src/maps/demoMap.ts';
import { random } from '../world/measure.mjs';
import { floorMap, percentile, procStats, startService } from './office.mjs';

const MAX_CLIENTS = 1000;
const MAX_SECONDS = 60;
const TICK_MS = 50;
const CLK_TCK = 100;

const { values } = parseArgs({
  options: {
    clients: { type: 'string', default: '100,500' },
    seconds: { type: 'string', default: '10' },
    scenes: { type: 'string', default: 'floor,office' },
  },
});
const counts = values.clients
  .split(',')
  .map(Number)
  .filter((n) => Number.isInteger(n) && n > 0 && n <= MAX_CLIENTS);
const seconds = Math.min(MAX_SECONDS, Math.max(1, Number(values.seconds) || 10));
// floor: a large open floor (96 × 96 cells) where people spread out and
// each sees only those near; office: the demo office, where everybody sees
// everybody.
const scenes = values.scenes.split(',').filter((s) => s === 'floor' || s === 'office');

const DIRS = [
  [1, 0],
  [-1, 0],
  [0, 1],
  [0, -1],
  [1, 1],
  [1, -1],
  [-1, 1],
  [-1, -1],
  [0, 0],
];

async function run(scene, n) {
  const service = await startService(scene === 'floor' ? floorMap() : demoMap(), n);
  const pid = service.child.pid ?? 0;
  const rand = random(n * 7919 + scene.length);
  const idle = procStats(pid);
  const people = [];
  // Mover id → when its latest direction change was sent and the flags it
  // must show; observers record the first `w` that shows it.
  const pending = new Map();
  const latencies = [];
  const rtts = [];
  let measuring = false;

  for (let i = 0; i < n; i++) {
    const { id, cookie } = service.members[i];
    const ws = new WebSocket(service.socketURL, { headers: { Cookie: cookie } });
    const person = { id, ws, dx: 0, dy: 0, seq: 0 };
    // Movers this person's page shows; one that only now came into view
    // is not a delivery of a change it made earlier.
    const inView = new Set();
    ws.on('message', (data) => {
      const now = performance.now();
      const msg = JSON.parse(data.toString());
      if (msg.t === 'pong' && measuring && typeof msg.c === 'number') rtts.push(now - msg.c);
      if (msg.t !== 'w') return;
      for (const [mover, , , bits] of msg.m ?? []) {
        const p = pending.get(mover);
        if (!inView.has(mover)) {
          // Came into view: a first sight, not the delivery of a change.
          inView.add(mover);
          p?.seen.add(id);
          continue;
        }
        if (!measuring || !p || p.seen.has(id) || (bits & 0b111100) !== p.dir) continue;
        p.seen.add(id);
        latencies.push(now - p.at);
      }
      for (const gone of msg.l ?? []) inView.delete(gone);
    });
    await new Promise((done, fail) => {
      ws.once('message', () => {
        done();
      });
      ws.once('error', fail);
    });
    // A typical window at world scale 2 reports radius 3.
    ws.send(JSON.stringify({ t: 'view', n: 3 }));
    people.push(person);
  }

  const steer = (p, dx, dy, run) => {
    p.dx = dx;
    p.dy = dy;
    p.seq += 1;
    // Only changes made while measuring count.
    if (measuring) pending.set(p.id, { at: performance.now(), dir: ((dx + 1) << 2) | ((dy + 1) << 4), seen: new Set() });
    else pending.delete(p.id);
    p.ws.send(JSON.stringify(run ? { t: 'in', s: p.seq, x: dx, y: dy, b: true } : { t: 'in', s: p.seq, x: dx, y: dy }));
  };

  // Spread out over the floor first (running in a random direction for a
  // random time; guided walks for everybody at once would be over the
  // office's budget of route searches), so that each person sees only part
  // of the office.
  if (scene === 'floor') {
    const stops = people.map((p) => {
      const d = DIRS[Math.floor(rand() * (DIRS.length - 1))] ?? [1, 0];
      steer(p, d[0], d[1], true);
      return new Promise((r) => setTimeout(r, rand() * 8000)).then(() => {
        steer(p, 0, 0, false);
      });
    });
    await Promise.all(stops);
  }

  const timers = [];
  const schedule = (p) => {
    // 2.5 changes a second on average: 200 to 600 ms apart.
    const t = setTimeout(
      () => {
        let d = DIRS[Math.floor(rand() * DIRS.length)] ?? [0, 0];
        if (d[0] === p.dx && d[1] === p.dy) d = DIRS[(DIRS.indexOf(d) + 1) % DIRS.length] ?? [0, 0];
        steer(p, d[0], d[1], false);
        schedule(p);
      },
      200 + rand() * 400,
    );
    timers.push(t);
  };
  for (const p of people) schedule(p);
  const pinger = setInterval(() => {
    for (const p of people.slice(0, 20)) p.ws.send(JSON.stringify({ t: 'ping', c: performance.now() }));
  }, 500);
  await new Promise((r) => setTimeout(r, 2000));

  measuring = true;
  const before = procStats(pid);
  const t0 = performance.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = procStats(pid);
  const wall = (performance.now() - t0) / 1000;
  measuring = false;

  clearInterval(pinger);
  for (const t of timers) clearTimeout(t);
  for (const p of people) p.ws.close();
  service.child.kill('SIGTERM');
  await new Promise((r) => service.child.once('exit', r));
  rmSync(service.dir, { recursive: true, force: true });

  const lat = Float64Array.from(latencies).sort();
  const rtt = Float64Array.from(rtts).sort();
  const cpu = (after.cpuTicks - before.cpuTicks) / CLK_TCK / wall;
  const p50 = percentile(lat, 50);
  const rtt50 = percentile(rtt, 50);
  const fmt = (v) => v.toFixed(1);
  console.log(
    `${scene} ${n} clients: w latency p50 ${fmt(p50)} ms, p90 ${fmt(percentile(lat, 90))} ms, p99 ${fmt(percentile(lat, 99))} ms, max ${fmt(lat[lat.length - 1] ?? NaN)} ms ` +
      `(${lat.length} deliveries); ping round trip p50 ${fmt(rtt50)} ms; ratio p50/round trip ${(p50 / rtt50).toFixed(1)}, p50/tick ${(p50 / TICK_MS).toFixed(2)}; ` +
      `service CPU ${(cpu * 100).toFixed(1)} % of a core (${((cpu * 100) / n).toFixed(3)} % per client); ` +
      `memory ${((after.rssKiB - idle.rssKiB) / n).toFixed(0)} KiB per client (${(idle.rssKiB / 1024).toFixed(0)} MiB idle, ${(after.rssKiB / 1024).toFixed(0)} MiB loaded)`,
  );
}

for (const scene of scenes) for (const n of counts) await run(scene, n);
