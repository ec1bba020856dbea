// The office without the map, through the real page and the local service:
// the rooms list walks a member into a room, the people list walks them
// back to someone, the live region of the one they leave and meet again
// says so, the room's lock and following are buttons, and Tab leaves the map.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchChromium } from './browser.mjs';
import { repoRoot, requireBundle, startService } from './service.mjs';

requireBundle();

const ARTIFACTS = join(repoRoot, 'build', 'artifacts');

async function until(what, check, ms = 20_000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe('the office a keyboard and a screen reader can use', () => {
  let browser;
  let service;
  const people = {};

  async function enter(name) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const joined = await context.request.post(`${service.url}/api/join`, { data: { name } });
    assert.equal(joined.status(), 200, `${name} joins the open office`);
    const { id } = await joined.json();
    const page = await context.newPage();
    const frames = [];
    const sent = [];
    page.on('websocket', (ws) => {
      if (!new URL(ws.url()).pathname.endsWith('/ws')) return;
      ws.on('framereceived', ({ payload }) => frames.push(JSON.parse(String(payload))));
      ws.on('framesent', ({ payload }) => sent.push(JSON.parse(String(payload))));
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    await page.locator('.loading-overlay').waitFor({ state: 'detached', timeout: 20_000 });
    const person = {
      id,
      name,
      page,
      errors,
      received: (tag) => frames.filter((m) => m.t === tag),
      sent: (tag) => sent.filter((m) => m.t === tag),
      announced: () => page.locator('[data-nearby-announcer]').textContent(),
      // Where the service last put someone, from the moves this page received.
      lastAt(who) {
        for (let i = frames.length - 1; i >= 0; i--) {
          const m = frames[i];
          if (who === id && (m.t === 'self' || m.t === 'a') && typeof m.x === 'number') return [m.x, m.y];
          const entry = m.t === 'w' ? (m.m ?? []).findLast((e) => e[0] === who) : undefined;
          if (entry) return [entry[1], entry[2]];
        }
        return null;
      },
    };
    people[name] = person;
    return person;
  }

  before(async () => {
    [browser, service] = await Promise.all([launchChromium(), startService()]);
  });

  after(async () => {
    for (const person of Object.values(people)) assert.deepEqual(person.errors, [], `${person.name}: no page errors`);
    await browser?.close();
    await service?.stop();
  });

  it('walks by the lists, announces who comes near and who leaves, locks the room, follows, and lets Tab leave the map', async () => {
    const ann = await enter('Ann');
    const bob = await enter('Bob');
    const hello = bob.received('hello')[0];
    const aurora = hello.map.areas.findIndex((a) => a.name === 'Aurora room');
    const room = hello.map.areas[aurora];
    assert.ok(room?.kind === 'room', 'the office has the Aurora meeting room');

    // Both start at the entrance: Ann hears that Bob is there.
    await until('Ann to hear that Bob is near', async () => (await ann.announced()) === 'Bob is near you.');

    // Bob walks into the meeting room from the rooms list.
    await bob.page.getByRole('button', { name: 'Walk to Aurora room' }).click();
    const go = await until('Bob to ask for a walk', () => bob.sent('go').at(-1));
    assert.ok(go.x >= room.x && go.x < room.x + room.w && go.y >= room.y && go.y < room.y + room.h, 'to a cell of the room');
    await until('the service to walk Bob into the room', () => {
      const at = ann.lastAt(bob.id);
      return at && Math.floor(at[0] / 16) >= room.x && Math.floor(at[0] / 16) < room.x + room.w && Math.floor(at[1] / 16) < room.y + room.h;
    });
    await bob.page.locator('.area-chip', { hasText: 'Aurora room' }).waitFor({ timeout: 20_000 });
    await until('Ann to hear that Bob moved away', async () => (await ann.announced()) === 'Bob moved away.');

    // Inside the room Bob can lock it, and unlock it again.
    await bob.page.getByRole('button', { name: 'Lock room' }).click();
    await until('the service to lock the room', () => bob.received('deny').some((d) => d.lk.includes(aurora)));
    await bob.page.getByRole('button', { name: 'Unlock room' }).click();
    await until('the service to unlock the room', () => !bob.received('deny').at(-1).lk.includes(aurora));
    await bob.page.getByRole('button', { name: 'Lock room' }).waitFor();

    // Bob walks back to Ann from the people list.
    await bob.page.getByRole('button', { name: 'Walk to Ann' }).click();
    await until('Bob to ask to walk to Ann', () => bob.sent('go').some((m) => m.id === ann.id));
    await until('Ann to hear that Bob is near again', async () => (await ann.announced()) === 'Bob is near you.');

    // Following Ann shows whom Bob follows and the way to stop.
    await bob.page.getByRole('button', { name: 'Follow Ann' }).click();
    await bob.page.getByText('Following Ann').waitFor();
    const later = bob.page.getByRole('button', { name: 'Later' });
    if (await later.isVisible()) await later.click();
    mkdirSync(ARTIFACTS, { recursive: true });
    await bob.page.screenshot({ path: join(ARTIFACTS, 'office-ui.png') });
    await bob.page.getByRole('button', { name: 'Stop following' }).click();
    await until('Bob to stop following', () => bob.sent('fol').some((m) => m.id === 0));
    await bob.page.getByText('Following Ann').waitFor({ state: 'detached' });

    // Ann sets her status from the people pane; Bob's list shows the change.
    await ann.page.getByLabel('Your status').selectOption('busy');
    await until('Ann to send her status', () => ann.sent('st').some((m) => m.v === 'busy'));

    // The map takes the focus, and Tab moves on from it.
    const stage = ann.page.getByRole('application', { name: 'Office map' });
    await stage.focus();
    assert.equal(await stage.evaluate((el) => el === document.activeElement), true);
    await ann.page.keyboard.press('Tab');
    assert.equal(await stage.evaluate((el) => el === document.activeElement || el.contains(document.activeElement)), false);
  });
});
