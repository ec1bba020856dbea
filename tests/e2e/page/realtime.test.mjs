// Two people in one office through the real page and the local service's
// /ws: the greeting, the roster, movement, office chat, a knock on a locked
// room, and a service that dies mid-visit and comes back on the same port.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, it } from 'node:test';
import { launchChromium } from './browser.mjs';
import { repoRoot, requireBundle } from './service.mjs';

requireBundle();

const LISTENING = /^zarn service listening on (http:\/\/127\.0\.0\.1:(\d+))$/u;

// The service on a given port and data directory, so that it can be killed
// and started again in the same place.
async function runService(dataDir, port = 0) {
  const args = ['--import', 'tsx', join(repoRoot, 'service', 'src', 'main.ts'), '--port', String(port), '--data', dataDir];
  const child = spawn(process.execPath, args, { cwd: repoRoot, stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = [];
  const closed = new Promise((done) => child.once('close', done));
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      lines.push(line);
      const match = LISTENING.exec(line);
      if (match) resolve(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`the service exited (${code}) before listening:\n${lines.join('\n')}`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    lines,
    async kill(signal) {
      child.kill(signal);
      return closed;
    },
  };
}

// Keeps the page's office sockets reachable from the test, so that it can
// send what a view of a later feature would send (chat, knock, lock).
function captureSockets() {
  const Native = window.WebSocket;
  window.__officeSockets = [];
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      window.__officeSockets.push(this);
    }
  };
}

// Waits for a condition the test reads from its own records.
async function until(what, check, ms = 15_000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Waits until no frame with this tag has arrived for a second (a walk the
// service guides has ended).
async function settled(person, tag) {
  const end = Date.now() + 20_000;
  let count = person.received(tag).length;
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = person.received(tag).length;
    if (now === count) return;
    if (Date.now() > end) throw new Error(`${person.name}'s ${tag} frames do not stop`);
    count = now;
  }
}

describe('the office over /ws with two people', () => {
  let browser;
  let service;
  let dataDir;
  const people = {};

  async function enter(name) {
    const context = await browser.newContext();
    const joined = await context.request.post(`${service.url}/api/join`, { data: { name } });
    assert.equal(joined.status(), 200, `${name} joins the open office`);
    const { id } = await joined.json();
    await context.addInitScript(captureSockets);
    const page = await context.newPage();
    // Every frame the page received, per socket, in order.
    const sockets = [];
    page.on('websocket', (ws) => {
      if (!new URL(ws.url()).pathname.endsWith('/ws')) return;
      const frames = [];
      sockets.push({ url: ws.url(), frames, sent: [] });
      const record = sockets.at(-1);
      ws.on('framereceived', ({ payload }) => frames.push(JSON.parse(String(payload))));
      ws.on('framesent', ({ payload }) => record.sent.push(JSON.parse(String(payload))));
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${service.url}/s/default?lang=en`);
    await page.getByRole('button', { name: 'Enter without devices' }).click();
    const person = {
      id,
      name,
      context,
      page,
      sockets,
      errors,
      // Frames of every socket so far.
      received: (tag) => sockets.flatMap((s) => s.frames).filter((m) => m.t === tag),
      sent: (tag) => sockets.flatMap((s) => s.sent).filter((m) => m.t === tag),
      send: (message) =>
        page.evaluate((text) => {
          const socket = window.__officeSockets.at(-1);
          if (socket?.readyState !== WebSocket.OPEN) throw new Error('the office socket is not open');
          socket.send(text);
        }, JSON.stringify(message)),
      roster: () => page.locator('.people-list .person-name').allTextContents(),
    };
    people[name] = person;
    return person;
  }

  before(async () => {
    dataDir = mkdtempSync(join(tmpdir(), 'zarn-realtime-e2e-'));
    [browser, service] = await Promise.all([launchChromium(), runService(dataDir)]);
  });

  after(async () => {
    for (const person of Object.values(people)) assert.deepEqual(person.errors, [], `${person.name}: no page errors`);
    await browser?.close();
    await service?.kill('SIGTERM');
    rmSync(dataDir, { recursive: true, force: true });
  });

  it('both get a greeting, report ready, and see each other in the roster and in world updates', async () => {
    const ann = await enter('Ann');
    const bob = await enter('Bob');
    for (const person of [ann, bob]) {
      await until(`${person.name}'s greeting`, () => person.received('hello').length === 1);
      await until(`${person.name}'s ready`, () => person.sent('ready').length === 1);
      await person.page.locator('.people-list li', { hasText: 'Ann' }).waitFor();
      await person.page.locator('.people-list li', { hasText: 'Bob' }).waitFor();
      assert.deepEqual(await person.roster(), ['Ann', 'Bob']);
      // The loading overlay is gone once the office is ready.
      await person.page.locator('.loading-overlay').waitFor({ state: 'detached' });
    }
    assert.equal(new URL(ann.sockets[0].url).searchParams.get('space'), 'default');
    assert.match(new URL(ann.sockets[0].url).searchParams.get('diag') ?? '', /^[0-9a-f]{24}$/u);

    const movedIn = (watcher, mover) => watcher.received('w').some((w) => (w.m ?? []).some(([id]) => id === mover.id));
    await ann.page.keyboard.down('ArrowRight');
    await until('Bob to see Ann move', () => movedIn(bob, ann));
    await ann.page.keyboard.up('ArrowRight');
    await bob.page.keyboard.down('ArrowLeft');
    await until('Ann to see Bob move', () => movedIn(ann, bob));
    await bob.page.keyboard.up('ArrowLeft');
    assert.ok(ann.sent('in').length >= 2, 'Ann sent her direction changes');
  });

  it('office chat arrives once', async () => {
    const { Ann: ann, Bob: bob } = people;
    await ann.send({ t: 'chat', sc: 'o', text: 'hello from Ann' });
    const chat = (person) => person.received('c').filter((c) => c.x === 'hello from Ann');
    await until('the chat message at Bob', () => chat(bob).length === 1);
    // Give a second copy the time to arrive, if one were on its way.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(chat(bob).length, 1);
    assert.equal(chat(bob)[0].f, ann.id);
    assert.ok(Number.isInteger(chat(bob)[0].id), 'the service saved it');
  });

  it('a knock on a locked room is answered', async () => {
    const { Ann: ann, Bob: bob } = people;
    const map = bob.received('hello')[0].map;
    const room = map.areas.findIndex((area) => area.name === 'Aurora room');
    assert.ok(room >= 0 && map.areas[room].kind === 'room', 'the open office has its Aurora meeting room');
    // Bob walks into the room and locks it; Ann waits in front of its door.
    await bob.send({ t: 'go', x: 5, y: 6 });
    await bob.page.locator('.area-chip', { hasText: 'Aurora room' }).waitFor({ timeout: 15_000 });
    await ann.send({ t: 'go', x: 4, y: 9 });
    await ann.page.locator('.area-chip', { hasText: 'Lounge' }).waitFor({ timeout: 15_000 });
    await settled(ann, 'self');
    await bob.send({ t: 'lock', b: true });
    await until('Ann to learn the room is locked and closed to her', () =>
      ann.received('deny').some((d) => d.lk.includes(room) && d.d.includes(room)),
    );

    await ann.send({ t: 'knock', n: room });
    await ann.page.getByText('Knocking on Aurora room. Waiting for an answer…').waitFor();
    await until('the knock at Bob', () => bob.received('knk').some((k) => k.id === ann.id && !k.done));
    await bob.send({ t: 'kans', id: ann.id, b: true });
    await ann.page.getByText('You can now enter Aurora room.').waitFor();
    await until('Ann to be let in', () => ann.received('deny').at(-1).d.includes(room) === false);
  });

  it('the service killed and started again: both reconnect, greet again, and nothing is duplicated', async () => {
    const { Ann: ann, Bob: bob } = people;
    const port = service.port;
    await service.kill('SIGKILL');
    for (const person of [ann, bob]) await person.page.locator('.conn-pill', { hasText: 'Reconnecting…' }).waitFor();
    service = await runService(dataDir, port);
    for (const person of [ann, bob]) {
      await until(`${person.name}'s second greeting`, () => person.received('hello').length === 2);
      await person.page.locator('.conn-pill').waitFor({ state: 'detached' });
      await until(`${person.name}'s ready again`, () => person.sent('ready').length === 2);
      await until(`${person.name}'s roster of two`, async () => (await person.roster()).length === 2);
      assert.deepEqual(await person.roster(), ['Ann', 'Bob']);
    }
    // The message is in the new greeting's history once, and it is not sent again.
    const hello = bob.received('hello')[1];
    assert.equal(hello.chat.filter((c) => c.x === 'hello from Ann').length, 1);
    assert.equal(bob.received('c').filter((c) => c.x === 'hello from Ann').length, 1);
    // The page sends nothing it had queued while the link was down.
    const latest = bob.sockets.at(-1).sent.map((m) => m.t);
    assert.equal(latest.filter((t) => t === 'chat').length, 0);
  });
});
