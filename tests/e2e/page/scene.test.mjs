// The office as drawn, through the real page and the local service: two
// people see each other walk (a held key keeps walking), an idle office
// renders about four times a second, the default office in every theme
// (screenshots kept under build/artifacts), the banner only in classic, and
// a page whose renderer cannot start still walks.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';

requireBundle();

const THEMES = ['studio', 'oak', 'loft', 'classic', 'tech'];
const artifacts = join(repoRoot, 'build', 'artifacts');

async function until(what, check, ms = 15_000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Every WebGL, WebGPU and 2-D context refused: no renderer can start.
function refuseGraphics() {
  HTMLCanvasElement.prototype.getContext = () => null;
  Object.defineProperty(navigator, 'gpu', { value: undefined });
}

describe('the office scene', () => {
  let browser;
  let service;
  let scratch;
  const contexts = [];

  // A member in the office, optionally with the greeting's map in another theme.
  async function enter(name, { theme, init } = {}) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    contexts.push(context);
    const joined = await context.request.post(`${service.url}/api/join`, { data: { name } });
    assert.equal(joined.status(), 200);
    const { id } = await joined.json();
    await context.addInitScript(() => {
      localStorage.setItem('slatebay.settings', JSON.stringify({ skipWelcome: true }));
    });
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const sent = [];
    page.on('websocket', (ws) => ws.on('framesent', ({ payload }) => sent.push(JSON.parse(String(payload)))));
    if (theme) {
      await page.routeWebSocket(/\/ws/u, (ws) => {
        const server = ws.connectToServer();
        server.onMessage((message) => {
          const frame = JSON.parse(String(message));
          if ((frame.t === 'hello' || frame.t === 'map') && frame.map) frame.map.theme = theme;
          ws.send(JSON.stringify(frame));
        });
      });
    }
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    await until(`${name}'s ready`, () => sent.some((m) => m.t === 'ready'), 30_000);
    const scene = () => page.evaluate(() => window.__ZARN_TEST_HOOKS__.scene());
    return {
      id,
      name,
      context,
      page,
      errors,
      sent,
      scene,
      call: (fn, ...args) => page.evaluate(([f, a]) => window.__ZARN_TEST_HOOKS__.sceneCall(f, ...a), [fn, args]),
    };
  }

  const seen = async (watcher, person) => (await watcher.scene())?.people.find((p) => p.id === person.id);

  before(async () => {
    scratch = mkdtempSync(join(tmpdir(), 'zarn-scene-e2e-'));
    const hooks = join(scratch, 'hooks.js');
    writeFileSync(hooks, 'window.__ZARN_TEST_HOOKS__ = {};\n');
    mkdirSync(artifacts, { recursive: true });
    [browser, service] = await Promise.all([launchChromium(), startService({ shellScript: hooks })]);
  });

  after(async () => {
    for (const context of contexts) await context.close();
    await browser?.close();
    await service?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it('two members each see the other walk while a key is held, and an idle office renders about four times a second', async () => {
    const ann = await enter('Ann');
    const bob = await enter('Bob');
    const annAtBob = await until("Bob's scene to show Ann", () => seen(bob, ann));
    await until("Ann's scene to show Bob", () => seen(ann, bob));
    assert.equal((await ann.scene()).renderer, 'webgl', 'WebGL runs in headless Chromium');

    // Left from the spawn point the lounge is open for more than two seconds
    // of walking; the service stops a walk whose direction is not repeated
    // after about 1.5 s, so only a page that keeps stepping gets this far.
    await ann.page.keyboard.down('ArrowLeft');
    await until('Bob to see Ann walk 150 px', async () => (await seen(bob, ann)).x < annAtBob.x - 150, 8000);
    await ann.page.keyboard.up('ArrowLeft');

    const bobAtAnn = await seen(ann, bob);
    await bob.page.keyboard.down('ArrowDown');
    await until('Ann to see Bob walk', async () => (await seen(ann, bob)).y > bobAtAnn.y + 32, 8000);
    await bob.page.keyboard.up('ArrowDown');

    // Both stand still now: the scene only draws every 250 ms. (A page in
    // the background gets few animation frames; Ann's is brought forward.)
    await ann.page.bringToFront();
    const idle = await until(
      'an idle second in the statistics',
      async () => {
        await new Promise((resolve) => setTimeout(resolve, 1100));
        const { stats } = await ann.scene();
        return stats.renders <= 6 ? stats : null;
      },
      15_000,
    );
    assert.ok(idle.renders >= 2.5, `an idle office still renders about 4 times a second (${idle.renders})`);
    assert.ok(idle.fps >= 0.6 * 60, `the ticker keeps its rate for movement (${idle.fps} fps)`);
    assert.ok(idle.fps > idle.renders * 5, 'frames are not renders');
    assert.deepEqual([...ann.errors, ...bob.errors], []);
  });

  for (const theme of THEMES) {
    it(`draws the default office in the ${theme} theme`, async () => {
      const person = await enter(`Ida ${theme}`, { theme });
      await person.page.bringToFront();
      await until('a few renders', async () => (await person.scene()).stats.frames > 30);
      // The offer to save the account would cover the minimap.
      const later = person.page.getByRole('button', { name: 'Later' });
      if (await later.isVisible()) await later.click();
      await until('the minimap', () => person.page.locator('.minimap-canvas').isVisible());
      const shot = await person.page.screenshot({ path: join(artifacts, `office-${theme}.png`) });
      await person.call('showBanner', 'Lounge');
      assert.equal((await person.scene()).banner, theme === 'classic', 'the banner shows in the classic theme only');
      // Pixels of the map are drawn, not only the background.
      // (Read from the screenshot: a WebGL canvas keeps no picture to read back.)
      const colours = await person.page.evaluate(async (png) => {
        const rect = document.querySelector('canvas.scene-canvas').getBoundingClientRect();
        const image = new Image();
        image.src = `data:image/png;base64,${png}`;
        await image.decode();
        const copy = document.createElement('canvas');
        copy.width = Math.round(rect.width);
        copy.height = Math.round(rect.height);
        const ctx = copy.getContext('2d');
        ctx.drawImage(image, rect.left, rect.top, rect.width, rect.height, 0, 0, copy.width, copy.height);
        const data = ctx.getImageData(0, 0, copy.width, copy.height).data;
        const set = new Set();
        for (let i = 0; i < data.length; i += 16) set.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return set.size;
      }, shot.toString('base64'));
      assert.ok(colours > 8, `the map shows more than the background (${colours} colours)`);
      assert.deepEqual(person.errors, []);
      await person.context.close();
    });
  }

  it('a page whose renderer cannot start says so in the stage and still walks', async () => {
    const watcher = await enter('Watcher');
    const walker = await enter('Walker', { init: refuseGraphics });
    await walker.page.getByRole('alert').filter({ hasText: 'cannot be drawn' }).waitFor();
    assert.equal((await walker.scene()).renderer, 'none');
    const start = await until('the watcher to see the walker', () => seen(watcher, walker));
    await walker.page.keyboard.down('ArrowLeft');
    await until('the walker to walk without pixels', async () => (await seen(watcher, walker)).x < start.x - 100, 8000);
    await walker.page.keyboard.up('ArrowLeft');
    // The people pane still works beside the message.
    await walker.page.locator('.people-list li', { hasText: 'Watcher' }).waitFor();
  });
});
