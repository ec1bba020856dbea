// The page as a browser loads it from the local service: the shell, the
// bundle from /assets/, the bootstrap from /api/me, and the screens it leads to.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium, watchPage } from './browser.mjs';
import { bundleDir, requireBundle, startService, waitForLine } from './service.mjs';

const manifest = JSON.parse(readFileSync(requireBundle(), 'utf8'));
const entry = manifest['index.html'];

const SIGNED_IN = { authenticated: true, id: 5, kind: 'account', email: 'ann@example.test', space: { slug: 'team', name: 'Team' } };

async function signedIn(page, me = SIGNED_IN) {
  await page.route('**/api/me', (route) => route.fulfill({ json: me }));
  await page.route('**/api/spaces', (route) => route.fulfill({ json: { spaces: [{ slug: 'team', name: 'Team' }], canCreate: true } }));
}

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

  async function withPage(run, options = {}) {
    const context = await browser.newContext(options);
    try {
      const page = await context.newPage();
      await run(page);
    } finally {
      await context.close();
    }
  }

  for (const path of ['/s/default', '/']) {
    it(`${path} loads the entry module and style sheet from /assets/ and boots to the entry screen in Russian`, () =>
      withPage(async (page) => {
        const seen = watchPage(page);
        const shell = await page.goto(service.url + path);
        assert.equal(shell?.status(), 200);
        await page.locator('#root h1').filter({ hasText: 'Войти в Zarn' }).waitFor();
        assert.equal(await page.title(), 'Zarn');

        const byUrl = (suffix) => seen.responses.find((response) => response.url() === service.url + '/' + suffix);
        assert.equal(byUrl(entry.file)?.status(), 200, `the entry module ${entry.file} was loaded`);
        assert.equal(byUrl(entry.file)?.headers()['content-type'], 'text/javascript; charset=utf-8');
        assert.equal(entry.css.length, 1);
        assert.equal(byUrl(entry.css[0])?.status(), 200, `the style sheet ${entry.css[0]} was loaded`);

        const me = seen.responses.find((response) => response.url() === service.url + '/api/me');
        assert.equal((await me?.json())?.authenticated, false, 'a new visitor is not signed in');

        const root = await page.evaluate(() => ({ ...document.documentElement.dataset, lang: document.documentElement.lang }));
        assert.deepEqual(root, { lang: 'ru', appearance: 'pearl', appearanceScheme: 'light', theme: 'studio' });
        // No lazily loaded module was fetched on the way to the entry screen.
        const lazyFiles = Object.values(manifest)
          .filter((chunk) => chunk.isDynamicEntry)
          .map((chunk) => chunk.file);
        assert.deepEqual(
          lazyFiles.filter((file) => byUrl(file)),
          [],
        );
        assert.deepEqual(seen.errors, []);
        await waitForLine(service.lines, `GET ${path} 200`);
      }));
  }

  it('the lang query decides the language over the stored choice', () =>
    withPage(async (page) => {
      await page.goto(`${service.url}/s/default?lang=en`);
      await page.locator('#root h1').filter({ hasText: 'Join Zarn' }).waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');

      await page.evaluate(() => localStorage.setItem('zarn.locale', 'en'));
      await page.goto(`${service.url}/s/default`);
      await page.locator('#root h1').filter({ hasText: 'Join Zarn' }).waitFor();
      await page.goto(`${service.url}/s/default?lang=de`);
      await page.locator('#root h1').filter({ hasText: 'Войти в Zarn' }).waitFor();
    }));

  it('another tab changing the appearance is followed', () =>
    withPage(async (page) => {
      await page.goto(`${service.url}/s/default?lang=en`);
      const other = await page.context().newPage();
      await other.goto(`${service.url}/s/default?lang=en`);
      await other.evaluate(() => localStorage.setItem('zarn.appearance', 'midnight'));
      await page.waitForFunction(() => document.documentElement.dataset.appearance === 'midnight');
      assert.equal(await page.evaluate(() => document.documentElement.dataset.appearanceScheme), 'dark');
    }));

  it('a hub address shows the hub page alone with the sign-in offer, and fetches no studio art', () =>
    withPage(async (page) => {
      const seen = watchPage(page);
      await page.goto(`${service.url}/updates?lang=en`);
      const hub = page.locator('section.hub[data-hub-path="/updates"]');
      await hub.waitFor();
      assert.match(await hub.textContent(), /Sign in to see your achievements and collection\./u);
      await hub.getByRole('button', { name: 'Sign in' }).click();
      await page.getByRole('dialog', { name: 'Sign in to continue' }).waitFor();
      assert.deepEqual(
        seen.responses.filter((response) => response.url().includes('/art/')),
        [],
      );
      assert.deepEqual(seen.errors, []);
    }));

  it('a signed-in user is welcomed, enters the office frame, and REST calls carry X-Space', () =>
    withPage(async (page) => {
      await signedIn(page);
      const spaceHeaders = [];
      page.on('request', (request) => {
        if (request.url().endsWith('/api/spaces')) spaceHeaders.push(request.headers()['x-space']);
      });
      await page.goto(`${service.url}/s/team?lang=en`);
      const welcome = page.getByRole('dialog', { name: 'Welcome to your office' });
      await welcome.waitFor();
      await welcome.getByRole('button', { name: 'Enter without devices' }).click();
      await page.getByRole('navigation', { name: 'Navigation' }).waitFor();
      await page.getByRole('application', { name: 'Office map' }).waitFor();
      assert.deepEqual(spaceHeaders, ['team']);
      assert.equal(await page.evaluate(() => history.state?.zarnIndex), 0);

      // Lazily loaded: the shortcuts list arrives through its preload link.
      await page.keyboard.press('?');
      const keys = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
      await keys.waitFor();
      const shortcuts = manifest['src/lazy/ShortcutsDialog.tsx'].file;
      const preload = await page.evaluate(
        (file) =>
          [...document.querySelectorAll('link[rel="modulepreload"]')].map((link) => link.href).filter((href) => href.endsWith(file)),
        shortcuts,
      );
      assert.deepEqual(preload, [`${service.url}/${shortcuts}`]);
      await page.keyboard.press('Escape');
      await keys.waitFor({ state: 'detached' });
    }));

  it("the welcome screen fetches the office's script files once the page is idle, so entering asks for none", () =>
    withPage(async (page) => {
      await signedIn(page);
      const scripts = [];
      page.on('request', (request) => {
        if (request.resourceType() === 'script') scripts.push(request.url());
      });
      await page.goto(`${service.url}/s/team?lang=en`);
      const welcome = page.getByRole('dialog', { name: 'Welcome to your office' });
      await welcome.waitFor();
      const renderer = manifest['src/scene/WorldView.ts'].file;
      await page.waitForFunction(
        (file) => [...document.querySelectorAll('link[rel="modulepreload"]')].some((link) => link.href.endsWith(file)),
        renderer,
      );
      await page.waitForLoadState('networkidle');
      const before = scripts.length;
      await welcome.getByRole('button', { name: 'Enter without devices' }).click();
      await page.locator('canvas.scene-canvas').waitFor();
      await page.waitForLoadState('networkidle');
      assert.deepEqual(scripts.slice(before), [], 'no script file was fetched on entering');
    }));

  it('on a narrow screen the sidebar starts hidden and an open pane replaces the map', () =>
    withPage(
      async (page) => {
        // A real visitor (quick entry into the open office), so that the
        // office session connects and the loading overlay goes away.
        await page.goto(`${service.url}/s/default?lang=en`);
        await page.getByLabel('Your name', { exact: true }).fill('Narrow Nina');
        await page.getByRole('button', { name: 'Enter', exact: true }).click();
        const map = page.getByRole('application', { name: 'Office map' });
        await map.waitFor();
        await page.locator('.loading-overlay').waitFor({ state: 'detached' });
        assert.equal(await page.locator('aside.sidebar').count(), 0);
        await page.getByRole('navigation').getByRole('button', { name: 'People' }).click();
        await page.locator('aside.sidebar').waitFor();
        assert.equal(await map.isVisible(), false);
      },
      { viewport: { width: 700, height: 800 } },
    ));
});

describe('new web build in Chromium', () => {
  let browser;
  let service;
  let copy;
  before(async () => {
    copy = mkdtempSync(join(tmpdir(), 'zarn-page-e2e-bundle-'));
    cpSync(bundleDir, copy, { recursive: true });
    [browser, service] = await Promise.all([launchChromium(), startService({ bundle: copy })]);
  });
  after(async () => {
    await browser?.close();
    await service?.stop();
    rmSync(copy, { recursive: true, force: true });
  });

  it('a changed shell is noticed, announced, and "Refresh Zarn" waits for an idle office', async () => {
    const page = await browser.newPage();
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.locator('#root h1').filter({ hasText: 'Join Zarn' }).waitFor();

    // Publish another build: the same entry under a new name.
    const next = entry.file.replace(/index-[^.]+\.js$/u, 'index-NextBuild1.js');
    cpSync(join(copy, entry.file), join(copy, next));
    const manifestPath = join(copy, '.vite', 'manifest.json');
    writeFileSync(manifestPath, JSON.stringify({ ...manifest, 'index.html': { ...entry, file: next } }));
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));

    await page.getByRole('status').filter({ hasText: 'There’s a new Zarn interface.' }).waitFor();
    await page.getByRole('button', { name: 'Refresh Zarn' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Refresh Zarn' });
    assert.match(
      await confirm.textContent(),
      /Update the interface\? The office will reload when your call and current work are finished\./u,
    );
    await confirm.getByRole('button', { name: 'Update' }).click();
    // The entry screen is not an idle office: the page waits and says so.
    await page.getByRole('status').filter({ hasText: 'Zarn will refresh when the call or current work is finished.' }).waitFor();
    assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation').length), 1);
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
    await page.locator('#root h1').filter({ hasText: 'Войти в Zarn' }).waitFor();
    assert.deepEqual(seen.errors, []);
  });
});
