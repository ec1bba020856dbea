// Page start-up against the local service in headless Chromium:
//  1. the JS and CSS the page loads before the entry screen shows, in gzip
//     bytes (the asset route and a production service send them compressed),
//     against the 400 KB budget;
//  2. the time from navigation to the entry screen, as a ratio against a
//     baseline measured in the same run: a minimal page of the same origin
//     that shows its heading without any script.
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../../tests/e2e/page/browser.mjs';
import { startService } from '../../tests/e2e/page/service.mjs';

const rounds = Number(process.env.ZARN_BENCH_ROUNDS || 9);
const BUDGET = 400 * 1024;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const BASELINE_HTML =
  '<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Zarn</title></head><body><div id="root"><main><h1>Join Zarn</h1></main></div></body></html>';

const browser = await launchChromium();
const service = await startService();
try {
  const entryTimes = [];
  const baseTimes = [];
  let bytes;
  for (let i = 0; i < rounds; i++) {
    // A fresh context each round: nothing cached.
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.route('**/bench-baseline', (route) => route.fulfill({ contentType: 'text/html', body: BASELINE_HTML }));

    const scripts = new Map();
    page.on('response', async (response) => {
      const url = response.url();
      if (!/\.(m?js|css)$/u.test(new URL(url).pathname)) return;
      scripts.set(
        url,
        response.body().then(
          (body) => gzipSync(body).length,
          () => 0,
        ),
      );
    });

    let t0 = performance.now();
    await page.goto(`${service.url}/s/default?lang=en`, { waitUntil: 'commit' });
    await page.locator('#root h1').filter({ hasText: 'Join Zarn' }).waitFor();
    entryTimes.push(performance.now() - t0);
    const before = [...scripts.values()];
    if (i === 0) bytes = (await Promise.all(before)).reduce((sum, size) => sum + size, 0);

    t0 = performance.now();
    await page.goto(`${service.url}/bench-baseline`, { waitUntil: 'commit' });
    await page.locator('#root h1').filter({ hasText: 'Join Zarn' }).waitFor();
    baseTimes.push(performance.now() - t0);
    await context.close();
  }
  const e = median(entryTimes);
  const b = median(baseTimes);
  console.log(
    `initial JS+CSS before the entry screen: ${(bytes / 1024).toFixed(1)} KB gzip (budget ${BUDGET / 1024} KB, ${((bytes / BUDGET) * 100).toFixed(0)} % used)`,
  );
  console.log(
    `navigation to entry screen: page ${e.toFixed(0)} ms, script-free baseline ${b.toFixed(0)} ms, ratio ${(e / b).toFixed(2)} (median of ${rounds})`,
  );
  if (bytes > BUDGET) process.exitCode = 1;
} finally {
  await browser.close();
  await service.stop();
}
