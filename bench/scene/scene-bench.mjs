/* global window, document, requestAnimationFrame -- read inside the pages the bench drives */
// The office scene in headless Chromium against the local service, each
// figure a ratio against a baseline measured in the same run:
//  1. 200 people walking in view: CPU time per frame of the office page
//     against a bare PixiJS page moving 200 sprites the same way: the main
//     thread's (which in headless Chromium includes waiting for the software
//     rasteriser), all of Chromium's processes', and the frame function's
//     own script time;
//  2. the idle office: renders per second and main-thread CPU share over 10 s;
//  3. office ready (navigation → "ready" sent) against the floor of loading
//     the bundle to the entry screen plus one greeting round trip on /ws.
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../../tests/e2e/page/browser.mjs';
import { repoRoot, requireBundle, startService } from '../../tests/e2e/page/service.mjs';

requireBundle();
const PEOPLE = 200;
const FRAMES = Number(process.env.ZARN_BENCH_FRAMES || 600);
const ROUNDS = Number(process.env.ZARN_BENCH_ROUNDS || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const pixiScript = readFileSync(join(repoRoot, 'node_modules', 'pixi.js', 'dist', 'pixi.min.js'), 'utf8');

// Where person i stands at time t (ms): walking back and forth in a band
// of the screen, the same in both pages.
const PATH = `
  const spot = (i, t, w, h) => {
    const cols = 20;
    const x0 = 40 + (i % cols) * ((w - 80) / cols);
    const y0 = 60 + Math.floor(i / cols) * ((h - 120) / 10);
    const phase = ((t / 1000) * 0.5 + i * 0.13) % 2;
    const k = phase < 1 ? phase : 2 - phase;
    return [x0 + k * 30, y0, phase < 1 ? 1 : -1];
  };`;

const BASELINE_HTML = `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#1b1830}</style></head>
<body><script>${pixiScript}</script><script>
${PATH}
(async () => {
  const app = new PIXI.Application();
  // The office scene's own renderer options, so the ratio is the scene's work and not the settings'.
  await app.init({ width: innerWidth, height: innerHeight, background: 0x1b1830, antialias: true, autoDensity: true, resolution: Math.min(devicePixelRatio, 2), roundPixels: false, powerPreference: 'low-power', preference: 'webgl', autoStart: false, sharedTicker: false });
  document.body.appendChild(app.canvas);
  const c = document.createElement('canvas');
  c.width = 32; c.height = 24;
  const ctx = c.getContext('2d');
  ctx.fillStyle = '#e5584f'; ctx.fillRect(4, 10, 8, 8); ctx.fillRect(20, 10, 8, 8);
  ctx.fillStyle = '#f3d2b5'; ctx.fillRect(4, 2, 8, 8); ctx.fillRect(20, 2, 8, 8);
  const base = PIXI.Texture.from(c);
  const frames = [0, 1].map((f) => new PIXI.Texture({ source: base.source, frame: new PIXI.Rectangle(f * 16, 0, 16, 24) }));
  const sprites = Array.from({ length: ${PEOPLE} }, () => { const s = new PIXI.Sprite(frames[0]); s.anchor.set(0.5, 0.95); s.scale.set(2); app.stage.addChild(s); return s; });
  window.__frames = 0;
  window.__scriptMs = 0;
  const tick = (now) => {
    const t0 = performance.now();
    sprites.forEach((s, i) => {
      const [x, y] = spot(i, now, innerWidth, innerHeight);
      s.position.set(x, y);
      s.texture = frames[Math.floor(now / 166) % 2];
    });
    app.renderer.render(app.stage);
    window.__scriptMs += performance.now() - t0;
    window.__frames += 1;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  window.__ready = true;
})();
</script></body></html>`;

async function cpuMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return (metrics.find((m) => m.name === 'TaskDuration')?.value ?? 0) * 1000;
}

// The kernel's clock ticks per second for process times (USER_HZ).
const CLOCK_TICKS = 100;

// CPU time (user + system) of every Chromium process so far, in ms: the
// page's main thread, its compositor and raster threads and the GPU process,
// where headless Chromium's software WebGL does the drawing. Only one page
// runs while it is read.
function chromiumCpuMs() {
  let ticks = 0;
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/u.test(pid)) continue;
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chromium')) continue;
      // Fields after the command name in parentheses: utime and stime are the 12th and 13th.
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // The process ended meanwhile.
    }
  }
  return (ticks * 1000) / CLOCK_TICKS;
}

// CPU per frame over FRAMES frames, read from the page's own frame counter:
// the main thread's busy time (which includes waiting for the GPU process)
// and the CPU time of all of Chromium's processes.
async function cpuPerFrame(page, frames) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const f0 = await frames();
  const c0 = await cpuMs(cdp);
  const p0 = chromiumCpuMs();
  const t0 = performance.now();
  while ((await frames()) - f0 < FRAMES) await new Promise((r) => setTimeout(r, 100));
  const n = (await frames()) - f0;
  return { ms: ((await cpuMs(cdp)) - c0) / n, processMs: (chromiumCpuMs() - p0) / n, fps: (n * 1000) / (performance.now() - t0) };
}

async function enterOffice(browser, service, name) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.request.post(`${service.url}/api/join`, { data: { name } });
  await context.addInitScript(() => localStorage.setItem('slatebay.settings', JSON.stringify({ skipWelcome: true })));
  const page = await context.newPage();
  const sent = [];
  let socketUrl = '';
  page.on('websocket', (ws) => {
    if (new URL(ws.url()).pathname.endsWith('/ws')) socketUrl = ws.url();
    ws.on('framesent', ({ payload }) => sent.push({ at: performance.now(), t: JSON.parse(String(payload)).t }));
  });
  const t0 = performance.now();
  await page.goto(`${service.url}/s/default?lang=en`, { waitUntil: 'commit' });
  await page.getByRole('button', { name: 'Enter without devices' }).click();
  while (!sent.some((m) => m.t === 'ready')) await new Promise((r) => setTimeout(r, 5));
  const readyMs = sent.find((m) => m.t === 'ready').at - t0;
  return { context, page, readyMs, socketUrl: () => socketUrl };
}

const scratch = mkdtempSync(join(tmpdir(), 'zarn-scene-bench-'));
const hooks = join(scratch, 'hooks.js');
writeFileSync(hooks, 'window.__ZARN_TEST_HOOKS__ = {};\n');
const browser = await launchChromium();
const service = await startService({ shellScript: hooks });
try {
  // 1. 200 people walking.
  const office = await enterOffice(browser, service, 'Bench');
  await office.page.evaluate(
    ([count, path]) => {
      const spot = new Function(`${path}; return spot;`)();
      const view = () => window.__ZARN_TEST_HOOKS__;
      const records = Array.from({ length: count }, (_, i) => ({
        id: 10_000 + i,
        n: `Person ${i + 1}`,
        s: 'available',
        av: { sh: i % 8, sk: i % 5 },
      }));
      view().sceneWorld().applyPeople(records, []);
      // The member stands still, so the camera does too.
      const w = view().sceneWorld();
      const snap = view().scene();
      const rect = document.querySelector('canvas.scene-canvas').getBoundingClientRect();
      const toWorld = (x, y) => [(x - snap.offset.x) / snap.scale, (y - snap.offset.y) / snap.scale];
      const move = (now) => {
        w.applyWorld({
          t: 'w',
          m: records.map((r, i) => {
            const [sx, sy, dir] = spot(i, now, rect.width, rect.height);
            const [x, y] = toWorld(sx, sy);
            // Facing and walking right (26) or left (17), packed as the service packs them.
            return [r.id, x, y, dir > 0 ? 26 : 17];
          }),
        });
        requestAnimationFrame(move);
      };
      requestAnimationFrame(move);
    },
    [PEOPLE, PATH],
  );
  await office.page.waitForTimeout(1000);
  const sceneRun = await cpuPerFrame(office.page, () => office.page.evaluate(() => window.__ZARN_TEST_HOOKS__.scene().stats.frames));
  const drawn = (await office.page.evaluate(() => window.__ZARN_TEST_HOOKS__.scene())).stats;
  // The frame function's own time (the scene's statistics), against the bare page's tick.
  await office.context.close();

  const bare = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const barePage = await bare.newPage();
  await barePage.route('**/bench-bare', (route) => route.fulfill({ contentType: 'text/html', body: BASELINE_HTML }));
  await barePage.goto(`${service.url}/bench-bare`);
  await barePage.waitForFunction(() => window.__ready === true);
  await barePage.waitForTimeout(1000);
  const bareRun = await cpuPerFrame(barePage, () => barePage.evaluate(() => window.__frames));
  const bareScript = await barePage.evaluate(() => window.__scriptMs / window.__frames);
  await bare.close();
  console.log(
    `${PEOPLE} people walking, script time per frame: office scene ${drawn.frameMs.toFixed(2)} ms, bare PixiJS ${bareScript.toFixed(2)} ms, ratio ${(drawn.frameMs / bareScript).toFixed(2)}`,
  );
  console.log(
    `${PEOPLE} people walking: office scene ${sceneRun.ms.toFixed(2)} ms main-thread CPU per frame at ${sceneRun.fps.toFixed(0)} fps (${drawn.visible} drawn, ${drawn.renders} renders/s), bare PixiJS ${bareRun.ms.toFixed(2)} ms at ${bareRun.fps.toFixed(0)} fps, ratio ${(sceneRun.ms / bareRun.ms).toFixed(2)} (aim ≤ 1.5)`,
  );
  console.log(
    `${PEOPLE} people walking, CPU time of all Chromium processes per frame: office scene ${sceneRun.processMs.toFixed(2)} ms, bare PixiJS ${bareRun.processMs.toFixed(2)} ms, ratio ${(sceneRun.processMs / bareRun.processMs).toFixed(2)}`,
  );

  // 2. The idle office.
  const idle = await enterOffice(browser, service, 'Idle');
  await idle.page.waitForTimeout(2000);
  const cdp = await idle.context.newCDPSession(idle.page);
  await cdp.send('Performance.enable');
  const c0 = await cpuMs(cdp);
  const r0 = await idle.page.evaluate(() => window.__ZARN_TEST_HOOKS__.scene().stats);
  const t0 = performance.now();
  const renders = [];
  while (performance.now() - t0 < 10_000) {
    await new Promise((r) => setTimeout(r, 1000));
    renders.push((await idle.page.evaluate(() => window.__ZARN_TEST_HOOKS__.scene().stats)).renders);
  }
  const cpuShare = ((await cpuMs(cdp)) - c0) / (performance.now() - t0);
  console.log(
    `idle office over 10 s: ${median(renders)} renders per second (median of the per-second figures), ${r0.fps} fps ticker, main-thread CPU ${(cpuShare * 100).toFixed(1)} %`,
  );
  await idle.context.close();

  // 3. Office ready against bundle + one greeting round trip.
  const readyTimes = [];
  const floorTimes = [];
  for (let i = 0; i < ROUNDS; i++) {
    const run = await enterOffice(browser, service, `Ready ${i}`);
    readyTimes.push(run.readyMs);
    const url = run.socketUrl();
    await run.context.close();

    const context = await browser.newContext();
    await context.request.post(`${service.url}/api/join`, { data: { name: `Floor ${i}` } });
    const page = await context.newPage();
    const b0 = performance.now();
    await page.goto(`${service.url}/s/default?lang=en`, { waitUntil: 'commit' });
    await page.getByRole('button', { name: 'Enter without devices' }).waitFor();
    const bundleMs = performance.now() - b0;
    const helloMs = await page.evaluate(
      (socketUrl) =>
        new Promise((resolve, reject) => {
          const start = performance.now();
          const ws = new WebSocket(socketUrl);
          ws.onmessage = (ev) => {
            if (JSON.parse(ev.data).t === 'hello') {
              resolve(performance.now() - start);
              ws.close();
            }
          };
          ws.onerror = () => reject(new Error('no socket'));
        }),
      url,
    );
    floorTimes.push(bundleMs + helloMs);
    await context.close();
  }
  const ready = median(readyTimes);
  const floor = median(floorTimes);
  console.log(
    `office ready: navigation to "ready" ${ready.toFixed(0)} ms, bundle + greeting floor ${floor.toFixed(0)} ms, ratio ${(ready / floor).toFixed(2)} (median of ${ROUNDS})`,
  );
} finally {
  await browser.close();
  await service.stop();
  rmSync(scratch, { recursive: true, force: true });
}
