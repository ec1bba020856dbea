// The avatar dialog through the real page and the local service: a member
// changes the look in the profile and saves it; once back in the office
// (the service reads a person's look when their socket connects), the next
// member to come in finds the new look in the roster of the greeting.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium, watchPage } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';

requireBundle();

const SCREENSHOT = join(repoRoot, 'build', 'artifacts', 'avatar-editor.png');

describe('the avatar dialog', () => {
  let browser;
  let service;
  const seen = [];

  // Joins the open office and shows it; records the greeting's roster.
  async function enter(name) {
    const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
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
    const drawn = await dialog
      .locator('canvas')
      .first()
      .evaluate((canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let opaque = 0;
        for (let at = 3; at < data.length; at += 4) if (data[at] > 0) opaque += 1;
        return opaque;
      });
    assert.ok(drawn > 100, `the front preview shows a figure (${drawn} opaque pixels)`);
    mkdirSync(join(repoRoot, 'build', 'artifacts'), { recursive: true });
    await dialog.screenshot({ path: SCREENSHOT });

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

    await ann.page.reload();
    await ann.page.getByRole('button', { name: 'Enter without devices' }).click();
    await ann.page.locator('.people-list li', { hasText: 'Ann' }).waitFor();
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
});
