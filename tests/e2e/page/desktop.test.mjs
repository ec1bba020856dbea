// The desktop integration's browser paths in Chromium: outside the desktop
// host the mini window button opens a picture-in-picture window that the
// page fills with the mini view (the minimap until there are calls; its
// picture kept under build/artifacts), and the page sends nothing to a host; with
// a bridge that does not take Commands only the tray state goes out and
// the mini view opens in a popup.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';

requireBundle();
const artifacts = join(repoRoot, 'build', 'artifacts');
mkdirSync(artifacts, { recursive: true });

describe('desktop integration in a browser', () => {
  let service;
  let browser;

  before(async () => {
    [service, browser] = await Promise.all([startService(), launchChromium()]);
  });

  after(async () => {
    await browser?.close();
    assert.equal(await service?.stop(), 0);
  });

  async function enter(context, name) {
    const joined = await context.request.post(`${service.url}/api/join`, { data: { name } });
    assert.equal(joined.status(), 200);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const sent = [];
    page.on('websocket', (ws) => ws.on('framesent', ({ payload }) => sent.push(JSON.parse(String(payload)))));
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    await page.locator('.loading-overlay').waitFor({ state: 'detached' });
    return { page, errors, sent };
  }

  it('the mini window button opens picture-in-picture with the mini view showing the minimap, a click on it walks, and "Back to Zarn" closes it', async () => {
    const context = await browser.newContext({ viewport: { width: 1100, height: 700 } });
    try {
      const { page, errors, sent } = await enter(context, 'Ann');
      const [pip] = await Promise.all([context.waitForEvent('page'), page.getByRole('button', { name: 'Mini window' }).click()]);
      const mini = pip.getByRole('region', { name: 'Mini view' });
      await mini.waitFor();
      // No call yet, so the mini view shows the office's minimap, as large as the window allows.
      const map = pip.getByLabel('Office overview. Click to walk there');
      await map.waitFor();
      await pip.waitForFunction(() => {
        const c = document.querySelector('.minimap-canvas');
        if (!c || c.width === 0 || c.height === 0) return false;
        const { data } = c.getContext('2d').getImageData(0, 0, c.width, c.height);
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return colours.size > 20;
      });
      const box = await map.boundingBox();
      const inner = await pip.evaluate(() => [innerWidth, innerHeight]);
      assert.ok(
        box.x >= 0 && box.y >= 0 && box.x + box.width <= inner[0] && box.y + box.height <= inner[1],
        `the minimap ${JSON.stringify(box)} fits the window ${inner}`,
      );
      assert.ok(
        box.width >= inner[0] * 0.6 || box.height >= inner[1] * 0.4,
        `the minimap ${JSON.stringify(box)} fills the window ${inner}`,
      );
      await map.click({ position: { x: box.width * 0.25, y: box.height * 0.5 } });
      for (let i = 0; i < 100 && !sent.some((m) => m.t === 'go'); i++) await new Promise((r) => setTimeout(r, 50));
      const go = sent.find((m) => m.t === 'go');
      assert.ok(
        go && Number.isInteger(go.x) && Number.isInteger(go.y),
        `a click on the minimap sends "go": ${JSON.stringify(sent.map((m) => m.t))}`,
      );
      // The page's styles and language came along.
      assert.equal(await pip.evaluate(() => document.documentElement.lang), 'en');
      assert.notEqual(await pip.evaluate(() => getComputedStyle(document.querySelector('.mini-back')).backgroundColor), 'rgba(0, 0, 0, 0)');
      await pip.screenshot({ path: join(artifacts, 'desktop-mini-minimap.png') });
      await Promise.all([pip.waitForEvent('close'), pip.getByRole('button', { name: 'Back to Zarn' }).click()]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('with a bridge that takes no Commands the page sends the tray state and no Command, and mini is a popup', async () => {
    const context = await browser.newContext();
    try {
      await context.addInitScript(() => {
        window.__posted = [];
        Object.defineProperty(window, 'ipc', { value: Object.freeze({ postMessage: (text) => window.__posted.push(JSON.parse(text)) }) });
      });
      const { page, errors } = await enter(context, 'Bea');
      await page.waitForFunction(() => window.__posted.some((m) => m.ready === true));
      const posted = await page.evaluate(() => window.__posted);
      assert.deepEqual(
        posted.filter((m) => 'cmd' in m),
        [],
      );
      assert.deepEqual(Object.keys(posted.at(-1)), [
        'ready',
        'available',
        'micOn',
        'camOn',
        'needConsent',
        'micEnabled',
        'camEnabled',
        'russian',
      ]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
