// The page as a browser loads it from the local service: the shell, the
// bundle from /assets/, and the first answer from /api/me.
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium, watchPage } from './browser.mjs';
import { requireBundle, startService, waitForLine } from './service.mjs';

const manifest = JSON.parse(readFileSync(requireBundle(), 'utf8'));
const entry = manifest['index.html'];

describe('page boot in Chromium', () => {
  let browser;
  let service;
  before(async () => {
    [browser, service] = await Promise.all([launchChromium(), startService()]);
  });
  after(async () => {
    await browser?.close();
    assert.equal(await service?.stop(), 0, 'the service stops cleanly');
  });

  for (const path of ['/s/default', '/']) {
    it(`${path} loads the entry module and style sheet from /assets/ and shows the signed-out state`, async () => {
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        const seen = watchPage(page);
        const shell = await page.goto(service.url + path);
        assert.equal(shell?.status(), 200);

        const status = page.locator('#root [role="status"]');
        await status.filter({ hasText: 'Not signed in' }).waitFor();
        assert.equal(await status.getAttribute('aria-live'), 'polite');
        assert.equal(await page.locator('#root h1').textContent(), 'Zarn');
        assert.equal(await page.title(), 'Zarn');

        const byUrl = (suffix) => seen.responses.find((response) => response.url() === service.url + '/' + suffix);
        const script = byUrl(entry.file);
        assert.ok(script, `the entry module ${entry.file} was requested`);
        assert.equal(script.status(), 200);
        assert.equal(script.headers()['content-type'], 'text/javascript; charset=utf-8');
        assert.equal(entry.css.length, 1);
        const css = byUrl(entry.css[0]);
        assert.ok(css, `the style sheet ${entry.css[0]} was requested`);
        assert.equal(css.status(), 200);
        assert.equal(css.headers()['content-type'], 'text/css; charset=utf-8');
        // The style sheet is applied, not only fetched.
        assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(23, 24, 32)');

        const me = seen.responses.find((response) => response.url() === service.url + '/api/me');
        assert.ok(me, 'the page asked /api/me');
        assert.deepEqual(await me.json(), { authenticated: false });

        assert.deepEqual(seen.errors, []);
        await waitForLine(service.lines, `GET ${path} 200`);
        await waitForLine(service.lines, `GET /${entry.file} 200`);
        await waitForLine(service.lines, 'GET /api/me 200');
      } finally {
        await context.close();
      }
    });
  }

  it('shows that the service cannot be reached when /api/me fails', async () => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.route('**/api/me', (route) => route.fulfill({ status: 502, body: 'bad gateway' }));
      await page.goto(service.url + '/s/default');
      await page.locator('#root [role="status"]').filter({ hasText: 'The service could not be reached.' }).waitFor();
    } finally {
      await context.close();
    }
  });
});

describe('page test support in Chromium', () => {
  let browser;
  let service;
  let scriptDir;
  before(async () => {
    scriptDir = mkdtempSync(join(tmpdir(), 'zarn-page-e2e-script-'));
    const script = join(scriptDir, 'shell-script.js');
    writeFileSync(
      script,
      `document.addEventListener('DOMContentLoaded', () => {
        void fetch('/dev/report', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ path: location.pathname, title: document.title, root: document.getElementById('root') !== null }),
        });
      });\n`,
    );
    [browser, service] = await Promise.all([launchChromium(), startService({ shellScript: script })]);
  });
  after(async () => {
    await browser?.close();
    await service?.stop();
    rmSync(scriptDir, { recursive: true, force: true });
  });

  it('a --shell-script runs in the page and its report reaches the service output', async () => {
    const page = await browser.newPage();
    const seen = watchPage(page);
    await page.goto(service.url + '/s/default');
    await waitForLine(service.lines, 'dev-report {"path":"/s/default","title":"Zarn","root":true}');
    await page.locator('#root [role="status"]').filter({ hasText: 'Not signed in' }).waitFor();
    assert.deepEqual(seen.errors, []);
  });
});
