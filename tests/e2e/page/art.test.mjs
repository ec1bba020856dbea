// The art as a browser gets it from the local service: a new visitor's way
// into the office asks for nothing that is missing, the studio art the boot
// preloads arrives, every activity icon decodes as a 48 x 48 picture, and the
// review page at /dev/art/ shows the packs (its screenshot is kept as
// build/artifacts/dev-art.png).
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium, watchPage } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';
import { ACTIVITY_ICONS as ICONS } from '../../../art/src/icons/activities.mjs';
import { rasterise } from '../../../art/src/icons/shapes.mjs';

requireBundle();
const artDir = join(repoRoot, 'art', 'out');
if (!existsSync(join(artDir, 'source-hash'))) throw new Error(`no art output at ${artDir}: run npm run build first`);
const catalogue = JSON.parse(readFileSync(join(artDir, 'models', 'catalogue.json'), 'utf8'));

const failedAnswers = (responses) => responses.filter((r) => r.status() >= 400).map((r) => `${r.status()} ${r.url()}`);

describe('art in Chromium', () => {
  let browser;
  let service;
  before(async () => {
    [browser, service] = await Promise.all([launchChromium(), startService()]);
  });
  after(async () => {
    await browser?.close();
    assert.equal(await service?.stop(), 0, 'the service stops cleanly');
  });

  async function withPage(run) {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
    try {
      await run(await context.newPage());
    } finally {
      await context.close();
    }
  }

  it('a new visitor enters the office with every address answered and the studio art loaded', () =>
    withPage(async (page) => {
      const seen = watchPage(page);
      await page.goto(`${service.url}/s/default?lang=en`);
      const entry = page.locator('main.entry[data-mode="quick"]');
      await entry.waitFor();
      await entry.getByLabel('Your name', { exact: true }).fill('Art Visitor');
      await page.getByRole('button', { name: 'Enter', exact: true }).click();
      await page.getByRole('navigation', { name: 'Navigation' }).waitFor();
      await page.waitForLoadState('networkidle');

      assert.deepEqual(failedAnswers(seen.responses), [], 'no address of the visit failed');
      assert.deepEqual(seen.errors, []);
      const art = seen.responses.filter((r) => new URL(r.url()).pathname.startsWith('/art/'));
      const studio = art.find((r) => new URL(r.url()).pathname === '/art/studio-furniture.png');
      assert.equal(studio?.status(), 200, 'the studio furniture was preloaded');
      assert.equal(studio?.headers()['content-type'], 'image/png');
      for (const r of art.filter((r) => new URL(r.url()).pathname.startsWith('/art/models/'))) {
        const url = new URL(r.url());
        // /art/models/<sheet>.png is the base pack's, /art/models/<pack>/<sheet>.png a style pack's.
        const parts = url.pathname.split('/').slice(3);
        const pack = parts.length === 2 ? parts[0] : 'base';
        assert.equal(url.searchParams.get('v'), catalogue[pack]?.version, `${url.pathname} asks for the version of pack ${pack}`);
        assert.equal(r.headers()['cache-control'], 'public, max-age=31536000, immutable', `${url.pathname} may be kept`);
      }
      // With every studio picture loaded the page keeps the studio theme.
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'studio');
    }));

  it('every activity icon decodes as a 48 x 48 picture of its file type, showing the drawing it was made from', () =>
    withPage(async (page) => {
      await page.goto(`${service.url}/dev/art/`);
      assert.equal(ICONS.length, 23);
      // Each icon as the browser decodes it, drawn over black.
      const decoded = await page.evaluate(
        (files) =>
          Promise.all(
            files.map(
              (file) =>
                new Promise((resolve) => {
                  const image = new Image();
                  image.onload = () => {
                    const canvas = document.createElement('canvas');
                    canvas.width = 48;
                    canvas.height = 48;
                    const g = canvas.getContext('2d');
                    g.fillStyle = '#000';
                    g.fillRect(0, 0, 48, 48);
                    g.drawImage(image, 0, 0);
                    resolve({ file, width: image.naturalWidth, height: image.naturalHeight, rgba: [...g.getImageData(0, 0, 48, 48).data] });
                  };
                  image.onerror = () => resolve({ file, width: 0, height: 0, rgba: [] });
                  image.src = `/activity-icons/${file}`;
                }),
            ),
          ),
        ICONS.map((icon) => icon.file),
      );
      assert.deepEqual(
        decoded.map(({ file, width, height }) => [file, width, height]),
        ICONS.map((icon) => [icon.file, 48, 48]),
      );
      // The mean colour error against the shapes' own pixels (over black):
      // small for every format, however the browser smooths SVG edges or JPEG
      // rounds colours; a wrong file or a broken encoder is far off.
      const errors = ICONS.map((icon, i) => {
        const want = rasterise(icon.shapes, '#000000');
        const got = decoded[i].rgba;
        let sum = 0;
        for (let p = 0; p < want.length; p += 4) for (let c = 0; c < 3; c++) sum += Math.abs(got[p + c] - want[p + c]);
        return [icon.file, Math.round(sum / (48 * 48 * 3))];
      });
      assert.deepEqual(
        errors.filter(([, error]) => error > 6),
        [],
        JSON.stringify(errors),
      );
      const types = { svg: 'image/svg+xml', png: 'image/png', jpg: 'image/jpeg' };
      for (const { file } of ICONS) {
        const answer = await fetch(`${service.url}/activity-icons/${file}`);
        assert.equal(answer.headers.get('content-type'), types[file.split('.').pop()], file);
      }
    }));

  it('/dev/art/ shows every pack with all its sheets loaded', () =>
    withPage(async (page) => {
      const seen = watchPage(page);
      await page.goto(`${service.url}/dev/art`);
      assert.equal(new URL(page.url()).pathname, '/dev/art/');
      await page.waitForLoadState('networkidle');
      assert.deepEqual(failedAnswers(seen.responses), []);
      const sections = await page.locator('section[data-pack]').evaluateAll((all) => all.map((s) => s.dataset.pack));
      assert.deepEqual(sections, Object.keys(catalogue));
      const broken = await page
        .locator('img')
        .evaluateAll((all) => all.filter((img) => !img.complete || img.naturalWidth === 0).map((img) => img.src));
      assert.deepEqual(broken, []);
      assert.ok((await page.locator('img').count()) >= Object.keys(catalogue).length * 3);
      mkdirSync(join(repoRoot, 'build', 'artifacts'), { recursive: true });
      await page.screenshot({ path: join(repoRoot, 'build', 'artifacts', 'dev-art.png') });
    }));
});
