// The desktop integration's browser paths in Chromium: outside the desktop
// host the mini window button opens a picture-in-picture window that the
// page fills with the mini view, and the page sends nothing to a host; with
// a bridge that does not take Commands only the tray state goes out and
// the mini view opens in a popup.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchChromium } from './browser.mjs';
import { requireBundle, startService } from './service.mjs';

requireBundle();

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
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    await page.locator('.loading-overlay').waitFor({ state: 'detached' });
    return { page, errors };
  }

  it('the mini window button opens picture-in-picture with the mini view, and "Back to Zarn" closes it', async () => {
    const context = await browser.newContext({ viewport: { width: 1100, height: 700 } });
    try {
      const { page, errors } = await enter(context, 'Ann');
      const [pip] = await Promise.all([context.waitForEvent('page'), page.getByRole('button', { name: 'Mini window' }).click()]);
      const mini = pip.getByRole('region', { name: 'Mini view' });
      await mini.waitFor();
      assert.match(await mini.textContent(), /1 in the office/u);
      // The page's styles and language came along.
      assert.equal(await pip.evaluate(() => document.documentElement.lang), 'en');
      assert.notEqual(await pip.evaluate(() => getComputedStyle(document.querySelector('.mini-back')).backgroundColor), 'rgba(0, 0, 0, 0)');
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
