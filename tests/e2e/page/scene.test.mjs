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
// The stage's background colour.
const BACKGROUND = 0x1b1830;
const artifacts = join(repoRoot, 'build', 'artifacts');

// The colours (0xRRGGBB) of the stage canvas inside a box of canvas pixels
// [x0, x1) × [y0, y1) (the whole canvas by default), every fourth pixel.
// Read from a screenshot: a WebGL canvas keeps no picture to read back.
async function stageColours(page, shot, box = null) {
  return page.evaluate(
    async ([png, box]) => {
      const rect = document.querySelector('canvas.scene-canvas').getBoundingClientRect();
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const copy = document.createElement('canvas');
      copy.width = Math.round(rect.width);
      copy.height = Math.round(rect.height);
      const ctx = copy.getContext('2d');
      ctx.drawImage(image, rect.left, rect.top, rect.width, rect.height, 0, 0, copy.width, copy.height);
      const [x0, y0, x1, y1] = box ?? [0, 0, copy.width, copy.height];
      const data = ctx.getImageData(x0, y0, x1 - x0, y1 - y0).data;
      const out = [];
      for (let i = 0; i < data.length; i += 16) out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return out;
    },
    [shot.toString('base64'), box],
  );
}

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
  async function enter(name, { theme, init, map } = {}) {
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
    const received = [];
    page.on('websocket', (ws) => {
      ws.on('framesent', ({ payload }) => sent.push(JSON.parse(String(payload))));
      ws.on('framereceived', ({ payload }) => received.push(JSON.parse(String(payload))));
    });
    if (theme || map) {
      await page.routeWebSocket(/\/ws/u, (ws) => {
        const server = ws.connectToServer();
        server.onMessage((message) => {
          const frame = JSON.parse(String(message));
          if ((frame.t === 'hello' || frame.t === 'map') && frame.map) {
            if (theme) frame.map.theme = theme;
            if (map) map(frame.map);
          }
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
      received,
      scene,
      call: (fn, ...args) => page.evaluate(([f, a]) => window.__ZARN_TEST_HOOKS__.sceneCall(f, ...a), [fn, args]),
      // People only this page's world knows: [id, x, y] placed standing still, or ids removed.
      place: (list, names = []) =>
        page.evaluate(
          ([m, people]) => {
            const world = window.__ZARN_TEST_HOOKS__.sceneWorld();
            world.applyPeople(people, []);
            world.applyWorld({ t: 'w', m: m.map(([pid, x, y]) => [pid, x, y, 16 + 4]) });
          },
          [list, names.map((n, i) => ({ id: list[i][0], n, s: 'available' }))],
        ),
      remove: (ids) => page.evaluate((l) => window.__ZARN_TEST_HOOKS__.sceneWorld().applyWorld({ t: 'w', l }), ids),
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

  it('two members each see the other walk while a key is held, and idle name tags are not painted again', async () => {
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
    await until("Bob's statistics to count Ann's world updates", async () => (await bob.scene()).stats.worldMsgs > 0, 3000);
    await ann.page.keyboard.up('ArrowLeft');

    const bobAtAnn = await seen(ann, bob);
    await bob.page.keyboard.down('ArrowDown');
    await until('Ann to see Bob walk', async () => (await seen(ann, bob)).y > bobAtAnn.y + 32, 8000);
    await bob.page.keyboard.up('ArrowDown');

    // Both stand still now. (A page in the background gets few animation
    // frames; Ann's is brought forward.)
    await ann.page.bringToFront();
    // Name tags are painted again only when what they show changes.
    const painted = (await ann.scene()).tagDraws;
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal((await ann.scene()).tagDraws, painted);

    // An emote shows as a bubble over Ann, at once on her page and soon on Bob's.
    await ann.page.keyboard.press('Digit4');
    for (const watcher of [ann, bob])
      await until(`the bubble on ${watcher.name}'s page`, async () => (await seen(watcher, ann)).bubble === '👍', 3000);

    // A click on Bob opens his profile card (after the double-click wait);
    // a click on the empty floor opens nothing.
    const at = async (person) => {
      const snap = await ann.scene();
      const p = snap.people.find((q) => q.id === person.id);
      const rect = await ann.page.evaluate(() => document.querySelector('canvas.scene-canvas').getBoundingClientRect().toJSON());
      return [rect.x + p.x * snap.scale + snap.offset.x, rect.y + (p.y - 10) * snap.scale + snap.offset.y];
    };
    const [bx, by] = await at(bob);
    await ann.page.mouse.click(bx, by);
    await ann.page.getByRole('dialog', { name: 'Bob' }).waitFor();
    await ann.page.keyboard.press('Escape');
    await ann.page.getByRole('dialog', { name: 'Bob' }).waitFor({ state: 'detached' });
    assert.deepEqual([...ann.errors, ...bob.errors], []);
    await ann.context.close();
    await bob.context.close();
  });

  it('spreads the tags of people standing together, lifts none among 41, and closes a used meeting room until someone comes near', async () => {
    const me = await enter('Mia');
    await me.page.bringToFront();
    const map = me.received.find((m) => m.t === 'hello').map;
    const mine = await until('the member drawn', async () => (await me.scene()).people.find((p) => p.id === me.id && p.shown));
    const shown = async (ids) => {
      const { people } = await me.scene();
      const list = ids.map((id) => people.find((p) => p.id === id));
      return list.every((p) => p?.shown) ? list : null;
    };

    // Two people standing together, 100 px left of the member: the upper
    // one's tag sits 30 px above the lower one's.
    const [x, y] = [mine.x - 100, mine.y];
    await me.place(
      [
        [30001, x, y],
        [30002, x + 4, y - 8],
      ],
      ['Lower', 'Upper'],
    );
    const [lower, upper] = await until('both drawn and spread', async () => {
      const pair = await shown([30001, 30002]);
      return pair && pair[1].lift > 0 ? pair : null;
    });
    assert.equal(lower.lift, 0);
    assert.equal(upper.tagTop, lower.tagTop - 30);

    // Forty-one tags in view: none is lifted.
    // (Whoever else is in the office and in view counts too.)
    const already = (await me.scene()).people.filter((p) => p.shown).length;
    const crowd = Array.from({ length: 41 - already }, (_, i) => [30010 + i, x + (i % 8) * 6, y - 4 - Math.floor(i / 8) * 4]);
    await me.place(
      crowd,
      crowd.map((_, i) => `P${i}`),
    );
    const all = [30001, 30002, ...crowd.map(([id]) => id)];
    await until('41 drawn, none lifted', async () => {
      const list = await shown(all);
      return list && (await me.scene()).people.filter((p) => p.shown).length === 41 && list.every((p) => p.lift === 0);
    });
    // One fewer, and the same crowd spreads.
    await me.remove([crowd[0][0]]);
    await until('40 drawn, some lifted', async () => (await me.scene()).people.some((p) => p.shown && p.lift > 0));
    await me.remove(all);

    // The meeting room stands open while empty; somebody inside closes its
    // doors; somebody within 30 px of a door opens that one.
    const room = map.areas.findIndex((a) => a.name === 'Aurora room');
    const doorsOf = async () => (await me.scene()).doors.filter((d) => d.room === room);
    const [door] = await doorsOf();
    assert.ok(door, 'the meeting room has a door');
    assert.equal(door.open, 1);
    const area = map.areas[room];
    await me.place([[30100, (area.x + area.w / 2) * 16, (area.y + area.h / 2) * 16]], ['Inside']);
    await until('the doors closed', async () => (await doorsOf()).every((d) => d.open === 0));
    const [dx, dy, dw, dh] = door.rect;
    await me.place([[30101, dx + dw / 2, dy + dh / 2 + 25]], ['Near']);
    await until('the near door open', async () => (await doorsOf())[0].open === 1);
    await me.place([[30101, dx + dw / 2, dy + dh / 2 + 60]]);
    await until('closed again', async () => (await doorsOf())[0].open === 0);
    assert.deepEqual(me.errors, []);
    await me.context.close();
  });

  it('draws the lower of two people in front, also after one walks past the other', async () => {
    const me = await enter('Dora');
    await me.page.bringToFront();
    const mine = await until('the member drawn', async () => (await me.scene()).people.find((p) => p.id === me.id && p.shown));
    const [x, y] = [mine.x + 40, mine.y];
    await me.place(
      [
        [30300, x, y],
        [30301, x + 4, y + 10],
      ],
      ['Upper', 'Lower'],
    );
    const depths = async () => {
      const people = (await me.scene()).people;
      const [a, b] = [30300, 30301].map((id) => people.find((p) => p.id === id));
      return a?.shown && b?.shown ? [a.depth, b.depth] : null;
    };
    const [upper, lower] = await until('both drawn', depths);
    assert.ok(upper < lower, `the upper one is behind (${upper} < ${lower})`);
    // The upper one walks down past the other.
    await me.place([[30300, x, y + 24]]);
    await until('the one who passed is drawn in front', async () => {
      const d = await depths();
      return d && d[0] > d[1];
    });
    assert.deepEqual(me.errors, []);
    await me.context.close();
  });

  it("shows only the member's storey, centred when it is shorter than the screen", async () => {
    // The default office's ground floor split at row 14; the member starts in the band below it.
    const [top, end] = [14, 31];
    const me = await enter('Stan', {
      map: (m) => {
        m.floors = [
          { name: '1', y: 0, h: top },
          { name: '2', y: top, h: end - top },
          { name: '3', y: end, h: m.h - end },
        ];
      },
    });
    await me.page.bringToFront();
    const mine = await until('the member drawn', async () => (await me.scene()).people.find((p) => p.id === me.id && p.shown));
    await me.place(
      [
        [30200, mine.x - 60, 5 * 16],
        [30201, mine.x - 60, mine.y],
      ],
      ['Upstairs', 'Here'],
    );
    const snap = await until('both placed', async () => {
      const s = await me.scene();
      return s.people.some((p) => p.id === 30201 && p.shown) ? s : null;
    });
    assert.equal(snap.floor, 1);
    assert.equal(snap.people.find((p) => p.id === 30200).shown, false, 'a person on the other storey is not drawn');
    const height = await me.page.evaluate(() => document.querySelector('canvas.scene-canvas').getBoundingClientRect().height);
    const band = (end - top) * 16 * snap.scale;
    assert.ok(band < height, "the member's storey is shorter than the screen");
    // Its top edge sits half the spare height below the screen's top.
    assert.ok(Math.abs(top * 16 * snap.scale + snap.offset.y - (height - band) / 2) <= 1);
    // Above it nothing of the storey upstairs shows, only the background
    // (a strip in the middle, clear of the overlays at the stage's corners).
    const width = await me.page.evaluate(() => document.querySelector('canvas.scene-canvas').getBoundingClientRect().width);
    const edge = Math.floor(top * 16 * snap.scale + snap.offset.y);
    assert.ok(edge > 20, `room above the storey (${edge} px)`);
    const above = await stageColours(me.page, await me.page.screenshot(), [Math.round(width * 0.3), 4, Math.round(width * 0.7), edge - 4]);
    const foreign = above.filter((c) => c !== BACKGROUND).length;
    assert.ok(foreign <= above.length * 0.02, `${foreign} of ${above.length} pixels above the storey are not the background`);
    assert.deepEqual(me.errors, []);
    await me.context.close();
  });

  it('keeps 30 frames per second at one device pixel in the economy profile, and an idle office there renders about four times a second', async () => {
    const me = await enter('Eco', {
      init: () => localStorage.setItem('slatebay.settings', JSON.stringify({ skipWelcome: true, performanceProfile: 'economy' })),
    });
    await me.page.bringToFront();
    const stats = await until('a measured second', async () => {
      await new Promise((resolve) => setTimeout(resolve, 1100));
      const s = (await me.scene()).stats;
      return s.fps > 0 ? s : null;
    });
    assert.equal(stats.profile, 'economy');
    assert.ok(stats.fps <= 32, `capped at 30 (${stats.fps})`);
    // Idle frames are frozen here, so nothing changes while the member stands
    // still: the scene draws only every 250 ms while the ticker goes on. (How
    // close the ticker comes to its cap depends on the machine; the bench
    // measures it.)
    const idle = await until('an idle second in the statistics: few renders, more ticks than renders', async () => {
      await new Promise((resolve) => setTimeout(resolve, 1100));
      const s = (await me.scene()).stats;
      return s.renders <= 6 && s.fps > s.renders * 2 ? s : null;
    });
    assert.ok(idle.renders >= 2.5, `an idle office still renders about 4 times a second (${idle.renders})`);
    await me.context.close();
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
      if (theme === 'classic') {
        // Walking into the meeting room shows its banner.
        await until('the banner to go', async () => !(await person.scene()).banner, 5000);
        await person.page.evaluate(() => window.__ZARN_TEST_HOOKS__.walkTo(4, 3));
        await until('the banner on entering the meeting room', async () => (await person.scene()).banner, 15_000);
      }
      // Pixels of the map are drawn, not only the background.
      const colours = new Set(await stageColours(person.page, shot));
      assert.ok(colours.size > 8, `the map shows more than the background (${colours.size} colours)`);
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
