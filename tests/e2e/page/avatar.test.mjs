// The avatar dialog through the real page and the local service: a member
// changes the look in the profile and saves it; once back in the office
// (the service reads a person's look when their socket connects), the next
// member to come in finds the new look in the roster of the greeting.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { serveAvatarArt } from './avatarArt.mjs';
import { launchChromium, watchPage } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';

requireBundle();

const ARTIFACTS = join(repoRoot, 'build', 'artifacts');

// Opaque pixels of a canvas, and whether one of them has this colour.
function canvasPixels(canvas, [r, g, b]) {
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let opaque = 0;
  let found = false;
  for (let at = 0; at < data.length; at += 4) {
    if (data[at + 3] === 0) continue;
    opaque += 1;
    if (data[at] === r && data[at + 1] === g && data[at + 2] === b) found = true;
  }
  return { opaque, found };
}

describe('the avatar dialog', () => {
  let browser;
  let service;
  const seen = [];

  // Joins the open office and shows it; records the greeting's roster.
  async function enter(name, { art = false } = {}) {
    const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
    if (art) await serveAvatarArt(context);
    const joined = await context.request.post(`${service.url}/api/join`, { data: { name } });
    assert.equal(joined.status(), 200, `${name} joins the open office`);
    const { id } = await joined.json();
    const page = await context.newPage();
    const watched = watchPage(page);
    seen.push({ name, watched });
    const greetings = [];
    page.on('websocket', (ws) => {
      if (!new URL(ws.url()).pathname.endsWith('/ws')) return;
      ws.on('framereceived', ({ payload }) => {
        const message = JSON.parse(String(payload));
        if (message.t === 'hello') greetings.push(message);
      });
    });
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    await page.locator('.people-list li', { hasText: name }).waitFor();
    return { id, page, greetings, watched };
  }

  before(async () => {
    [browser, service] = await Promise.all([launchChromium(), startService()]);
  });

  after(async () => {
    await browser?.close();
    await service?.stop();
  });

  it('a look changed and saved in the profile reaches the next member through the roster', async (t) => {
    const ann = await enter('Ann');
    await ann.page.getByRole('button', { name: 'Profile' }).click();
    await ann.page.getByRole('button', { name: 'Change your look' }).click();
    const dialog = ann.page.getByRole('dialog', { name: 'Edit avatar' });
    await dialog.waitFor();
    assert.equal(await dialog.getByRole('img').count(), 4, 'the preview shows four facings');

    // The figure: skin two steps on, another hair style, a new shirt colour.
    await dialog.getByRole('button', { name: 'Next: Skin' }).click();
    await dialog.getByRole('button', { name: 'Next: Skin' }).click();
    await dialog.getByRole('button', { name: 'Next: Hair style' }).click();
    await dialog.getByRole('button', { name: 'Previous: Shirt' }).click();
    const expected = { sk: 3, hs: 1, hc: 1, sh: 3, pa: 1, co: 'frog', pt: 0 };

    // The constructor appears only when the service has an avatar manifest.
    const haircut = dialog.getByRole('button', { name: 'Next: Haircut' });
    const detailed = (await haircut.count()) > 0;
    if (detailed) {
      await haircut.click();
      await dialog.getByRole('radio', { name: 'Top colour: colour 2' }).click();
    } else {
      await dialog.getByText('Detailed looks are not available right now').waitFor();
    }
    t.diagnostic(
      detailed
        ? 'checked with the constructor of the service manifest'
        : 'no avatar manifest: checked the figure fields on the fallback figure',
    );

    // Let the walk cycle draw, then keep a picture of the dialog.
    await ann.page.waitForTimeout(400);
    const { opaque } = await dialog.locator('canvas').first().evaluate(canvasPixels, [0, 0, 0]);
    assert.ok(opaque > 100, `the front preview shows a figure (${opaque} opaque pixels)`);
    mkdirSync(ARTIFACTS, { recursive: true });
    await dialog.screenshot({ path: join(ARTIFACTS, detailed ? 'avatar-editor-service-art.png' : 'avatar-editor-fallback.png') });

    const saved = ann.page.waitForResponse(
      (response) => new URL(response.url()).pathname === '/api/profile' && response.request().method() === 'PUT',
    );
    await dialog.getByRole('button', { name: 'Done' }).click();
    assert.equal((await saved).status(), 204);
    await dialog.waitFor({ state: 'detached' });
    const sent = (await saved).request().postDataJSON();
    assert.equal(sent.name, 'Ann');
    assert.deepEqual({ ...sent.avatar, lk: undefined }, { ...expected, lk: undefined });
    if (detailed) assert.equal(sent.avatar.lk.length, 22, 'the constructor look is saved whole');

    await (await saved).finished();
    const bob = await enter('Bob');
    const annInRoster = bob.greetings[0]?.roster.find((person) => person.id === ann.id);
    assert.ok(annInRoster, "Ann is in Bob's greeting");
    assert.deepEqual(annInRoster.av, sent.avatar);

    // Art the service does not have yet answers 404; the page falls back without other errors.
    for (const { name, watched } of seen) {
      const missing = watched.responses.filter((response) => response.status() === 404).map((response) => new URL(response.url()).pathname);
      assert.deepEqual(
        missing.filter((path) => !path.startsWith('/art/')),
        [],
        `${name}: only art is missing`,
      );
      const errors = watched.errors.filter((error) => !error.endsWith('the server responded with a status of 404 (Not Found)'));
      assert.deepEqual(errors, [], `${name}: no page errors`);
      t.diagnostic(`${name}: missing art ${[...new Set(missing)].join(', ') || 'none'}`);
    }
  });
  it('with an avatar manifest the dialog edits the constructor look, recolours it live and saves it whole', async () => {
    const cleo = await enter('Cleo', { art: true });
    await cleo.page.getByRole('button', { name: 'Profile' }).click();
    await cleo.page.getByRole('button', { name: 'Change your look' }).click();
    const dialog = cleo.page.getByRole('dialog', { name: 'Edit avatar' });
    await dialog.getByRole('button', { name: 'Next: Haircut' }).click();
    await dialog.getByRole('button', { name: 'Next: Top' }).click();
    // A custom colour: #ff8800 is 12-bit (15, 8, 0), drawn as its base shade where the top has key shade 3.
    await dialog.getByLabel('Top colour: your own colour').fill('#ff8800');
    const front = dialog.locator('canvas').first();
    await cleo.page.waitForFunction(
      ([canvas, colour]) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        for (let at = 0; at < data.length; at += 4)
          if (data[at] === colour[0] && data[at + 1] === colour[1] && data[at + 2] === colour[2] && data[at + 3] === 255) return true;
        return false;
      },
      [await front.elementHandle(), [255, 136, 0]],
    );
    for (const facing of [1, 2, 3]) {
      const { opaque } = await dialog.locator('canvas').nth(facing).evaluate(canvasPixels, [0, 0, 0]);
      assert.ok(opaque > 100, `facing ${facing} shows the composed look`);
    }
    await cleo.page.waitForTimeout(300);
    mkdirSync(ARTIFACTS, { recursive: true });
    await dialog.screenshot({ path: join(ARTIFACTS, 'avatar-editor.png') });

    const saved = cleo.page.waitForResponse(
      (response) => new URL(response.url()).pathname === '/api/profile' && response.request().method() === 'PUT',
    );
    await dialog.getByRole('button', { name: 'Done' }).click();
    assert.equal((await saved).status(), 204);
    const look = (await saved).request().postDataJSON().avatar.lk;
    assert.equal(look.length, 22);
    // Hair 1 (cap), top 1 (vest), top colour the custom 64 + 15 × 256 + 8 × 16, face parts defaulted.
    assert.deepEqual([look[1], look[4], look[5], look[17], look[19]], [1, 1, 4032, 0, 0]);

    await (await saved).finished();
    const dan = await enter('Dan', { art: true });
    const cleoInRoster = dan.greetings[0]?.roster.find((person) => person.id === cleo.id);
    assert.deepEqual(cleoInRoster?.av.lk, look);
    // Dan's page composes Cleo's look in a worker: the worker fetches the part
    // pictures, and the page itself fetches none.
    const partsFetched = (scope) =>
      scope.evaluate(() => performance.getEntriesByType('resource').filter((entry) => entry.name.includes('/art/avatar/parts/')).length);
    let fetchedByWorkers = 0;
    for (let i = 0; i < 100 && fetchedByWorkers === 0; i += 1) {
      const counts = await Promise.all(
        dan.page
          .workers()
          .filter((worker) => worker.url().includes('composeWorker'))
          .map(partsFetched),
      );
      fetchedByWorkers = counts.reduce((sum, n) => sum + n, 0);
      if (fetchedByWorkers === 0) await dan.page.waitForTimeout(100);
    }
    assert.ok(fetchedByWorkers > 0, 'a composing worker fetched the part pictures');
    assert.equal(await partsFetched(dan.page), 0, 'the page fetched no part picture itself');
    for (const person of [cleo, dan]) assert.deepEqual(person.watched.errors, [], 'no page errors with the art served');
  });
});
