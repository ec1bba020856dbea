// The desktop app with the real page: the host under Xvfb shows the page
// from its asset route against the local service, as `make run` starts
// them, and a second participant watches from Chromium on the same service.
// The steps share one host run and build on each other, in order.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import {
  repo,
  startXvfb,
  startService,
  freshUser,
  startHost,
  visibleZarnWindows,
  waitFor,
  run,
  sleep,
  startControl,
  bridgeProbe,
  probeReports,
  requestClose,
  startTrayHost,
  emitScreenSaver,
  trayIcon,
  startBus,
  startNamedApp,
  setActiveWindow,
} from './harness.mjs';
import { launchChromium } from '../page/browser.mjs';

let xvfb;
let control;
let service;
let bus;
let tray;
let host;
let runId;
let browser;
let bob;
let icon;
let mainWindow;

// Also keeps the page's sockets and what it sent on them, so a step can
// check what the page told the service and speak to it as the page.
const captureSockets = `(() => {
  const Native = window.WebSocket;
  window.__officeSockets = [];
  window.__sent = [];
  window.WebSocket = class extends Native {
    constructor(...args) { super(...args); window.__officeSockets.push(this); }
    send(data) { try { window.__sent.push(JSON.parse(data)); } catch (e) {} return super.send(data); }
  };
})();`;

// Prepended to every body evaluated in the host's page.
const PAGE_HELPERS = `
const until = async (what, probe, ms = 20000) => {
  const end = Date.now() + ms;
  for (;;) {
    const value = probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + ' in ' + document.body.innerText.slice(0, 400));
    await new Promise((r) => setTimeout(r, 100));
  }
};
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled);
const click = async (text) => (await until('the button ' + text, () => button(text))).click();
const labelled = (text) => [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === text)?.querySelector('input');
const type = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
const setChecked = async (text, on) => {
  const box = await until('the switch ' + text, () => { const b = labelled(text); return b && !b.disabled ? b : null; });
  if (box.checked !== on) box.click();
};
const inOffice = () => document.querySelector('.people-list') !== null && document.querySelector('.loading-overlay') === null;
`;

// Runs `body` in the host's page; a step may wait there for up to 20 s.
async function inPage(id, body) {
  control.evaluate(id, PAGE_HELPERS + body);
  const report = await waitFor(`the page's ${id}`, () => probeReports(service, runId).find((r) => r.stage === 'eval' && r.id === id), {
    timeout: 30000,
  });
  if (report.error !== null) throw new Error(`the page's ${id} failed: ${report.error}`);
  return report.value;
}

const windowsNamed = async (name) =>
  (await run('xdotool', ['search', '--onlyvisible', '--name', `^${name}$`], xvfb.env)).stdout.split('\n').filter(Boolean);
const mainShown = async () => (await visibleZarnWindows(xvfb)).includes(mainWindow);

// Opens the tray icon's menu and picks the item `downs` key presses down.
async function chooseFromTray(downs) {
  await run('xdotool', ['mousemove', '--window', icon, '4', '4', 'click', '3'], xvfb.env);
  await sleep(500);
  await run('xdotool', ['key', ...Array(downs).fill('Down'), 'Return'], xvfb.env);
}

const visibleWindows = async () =>
  (await run('xdotool', ['search', '--onlyvisible', '--name', ''], xvfb.env)).stdout.split('\n').filter(Boolean);

// A picture of one window (PPM bytes), also kept as a PNG under build/artifacts.
async function windowPicture(id, name) {
  const dir = join(repo, 'build', 'artifacts');
  mkdirSync(dir, { recursive: true });
  const ppm = join(dir, `${name}.ppm`);
  const png = join(dir, `${name}.png`);
  const target = id === 'root' ? ['-root'] : ['-id', id];
  const r = await run(
    'sh',
    ['-c', `xwd ${target.join(' ')} -silent | xwdtopnm 2>/dev/null > '${ppm}' && pnmtopng < '${ppm}' > '${png}'`],
    xvfb.env,
  );
  assert.equal(r.code, 0, r.stderr);
  const bytes = readFileSync(ppm);
  rmSync(ppm);
  return bytes;
}

// The tray menu as the host draws it: opened, pictured, closed.
async function trayMenuPicture(name) {
  const before = await visibleWindows();
  await run('xdotool', ['mousemove', '--window', icon, '4', '4', 'click', '3'], xvfb.env);
  const menu = await waitFor('the tray menu', async () => {
    for (const id of (await visibleWindows()).filter((w) => !before.includes(w))) {
      const info = (await run('xwininfo', ['-id', id], xvfb.env)).stdout;
      if (Number(/Width: (\d+)/u.exec(info)?.[1]) > 50) return id;
    }
    return null;
  });
  await sleep(400);
  const picture = await windowPicture(menu, name);
  await run('xdotool', ['key', 'Escape'], xvfb.env);
  await waitFor('the tray menu closed', async () => !(await visibleWindows()).includes(menu));
  return picture;
}

// Bob, in Chromium: the people pane's rows, by name.
const bobSees = (name) => bob.page.locator('.people-list li', { hasText: name });

before(async () => {
  xvfb = await startXvfb();
  control = await startControl();
  service = await startService({ shellScript: captureSockets + bridgeProbe(control.url) });
  bus = await startBus();
  tray = await startTrayHost(xvfb);
  browser = await launchChromium();
});

after(async () => {
  await bob?.context.close();
  await browser?.close();
  await host?.stop();
  await tray?.stop();
  await service?.stop();
  control?.close();
  await bus?.stop();
  await xvfb?.stop();
});

// Bob follows Ann through what the service tells him about her.
async function enterAsBob() {
  const context = await browser.newContext();
  const joined = await context.request.post(`${service.origin}/api/join`, { data: { name: 'Bob' } });
  assert.equal(joined.status(), 200);
  const page = await context.newPage();
  const person = { context, page, ann: null };
  page.on('websocket', (ws) => {
    ws.on('framereceived', ({ payload }) => {
      let message;
      try {
        message = JSON.parse(String(payload));
      } catch {
        return;
      }
      const records = message.t === 'hello' ? (message.roster ?? []) : message.t === 'p' ? (message.a ?? []) : [];
      for (const record of records) if (record.n === 'Ann') person.ann = record;
    });
  });
  await page.goto(`${service.origin}/s/default?lang=en`);
  await page.getByRole('button', { name: 'Enter without devices' }).click();
  await page.locator('.people-list li', { hasText: 'Bob' }).waitFor();
  return person;
}

test('a new user enters the office in the desktop app, and the tray mirrors it in the page language', async () => {
  runId = control.reset();
  host = startHost(freshUser(), xvfb, service.origin, [], bus.env);
  await waitFor(
    'the page in the host',
    () => {
      if (host.exited) throw new Error(`host exited ${JSON.stringify(host.exited)}: ${host.err}`);
      return probeReports(service, runId).find((r) => r.stage === 'loaded');
    },
    { timeout: 30000 },
  );
  icon = await waitFor('the docked icon', () => trayIcon(xvfb));
  mainWindow = (await visibleZarnWindows(xvfb)).find((id) => id !== icon);
  assert.ok(mainWindow, 'the main window is shown');

  // The entry screen as a new user sees it, in Russian (the page's default
  // language): a name, then no devices.
  const lang = await inPage(
    'enter',
    `const name = await until('the name field', () => labelled('Ваше имя'));
     type(name, 'Ann');
     await click('Войти');
     // The welcome dialog asks about devices when the service offers calls.
     await until('the office', () => { button('Войти без устройств')?.click(); return inOffice(); });
     return document.documentElement.lang;`,
  );
  assert.equal(lang, 'ru');
  bob = await enterAsBob();
  await bobSees('Ann').waitFor();

  // The menu in Russian, then in English after the page switches: the
  // labels the host draws change with the page's language.
  await sleep(500);
  const russian = await trayMenuPicture('desktop-tray-ru');
  await inPage(
    'english',
    `await click('Настройки');
     (await until('English', () => labelled('English'))).click();
     await until('the English page', () => document.documentElement.lang === 'en');
     await click('Close');
     return true;`,
  );
  await sleep(500);
  const english = await trayMenuPicture('desktop-tray-en');
  assert.notDeepEqual(english, russian, 'the menu follows the page language');
  const again = await trayMenuPicture('desktop-tray-en-again');
  assert.deepEqual(again, english, 'the same state draws the same menu');
});

test('"presence" from the tray sets the page away and back, and the other participant sees it', async () => {
  for (const status of ['away', 'available']) {
    await chooseFromTray(2);
    await waitFor(`Bob to see Ann ${status}`, () => bob.ann?.s === status, { timeout: 10000 });
    const sent = await inPage(`sent-${status}`, `return window.__sent.filter((m) => m.t === 'st').map((m) => m.v);`);
    assert.equal(sent.at(-1), status, 'the page itself set the status');
  }
});

// "Back to Zarn" is the last row of the mini view, in its middle. The view
// is drawn a moment after the window shows, so a press that came too early
// is repeated.
async function pressBackToZarn(mini) {
  const geometry = (await run('xdotool', ['getwindowgeometry', '--shell', mini], xvfb.env)).stdout;
  const width = Number(/WIDTH=(\d+)/u.exec(geometry)?.[1]);
  const height = Number(/HEIGHT=(\d+)/u.exec(geometry)?.[1]);
  for (let attempt = 0; attempt < 3; attempt++) {
    await sleep(1000);
    await run('xdotool', ['mousemove', '--window', mini, String(Math.round(width / 2)), String(height - 24), 'click', '1'], xvfb.env);
    try {
      await waitFor('the mini window gone', async () => (await windowsNamed('Zarn Mini')).length === 0, { timeout: 3000 });
      return;
    } catch {
      // Pressed before the view was drawn.
    }
  }
  throw new Error('"Back to Zarn" did not end mini mode');
}

// Ann's main window in front, then another application's.
async function leaveFor(app) {
  await setActiveWindow(xvfb, mainWindow);
  await sleep(400);
  await setActiveWindow(xvfb, app.window);
}

test('the app in front is shown beside the name when the app list allows it, and nothing when sharing is off', async () => {
  const terminal = await startNamedApp(xvfb, 'xterm');
  try {
    await inPage(
      'share',
      `await click('Settings');
       await setChecked('Show my active app', true);
       await setChecked('Terminal', true);
       await click('Close');
       return true;`,
    );
    await leaveFor(terminal);
    await bobSees('Ann').locator('[data-activity="terminal"]').waitFor({ timeout: 10000 });
    assert.equal(await bobSees('Ann').locator('[data-activity="terminal"]').textContent(), 'Terminal');

    await setActiveWindow(xvfb, mainWindow);
    await inPage(
      'unshare',
      `await click('Settings');
       await setChecked('Show my active app', false);
       await click('Close');
       return true;`,
    );
    await leaveFor(terminal);
    await waitFor('the activity gone for Bob', () => bob.ann?.app === '' || bob.ann?.app === undefined, { timeout: 10000 });
    await sleep(1000);
    assert.equal(await bobSees('Ann').locator('[data-activity]').count(), 0);
    assert.equal(await bobSees('Ann').locator('.person-name').textContent(), 'Ann');
  } finally {
    await setActiveWindow(xvfb, mainWindow);
    await terminal.stop();
  }
});

test('mini mode the separate way shows the mini view in "Zarn Mini", and "Back to Zarn" restores the main window', async () => {
  // The main window closed to the tray; the dock's button asks for mini mode.
  await requestClose(xvfb, mainWindow);
  await waitFor('the main window hidden', async () => !(await mainShown()));
  await inPage('mini', `await click('Mini window'); return true;`);
  const mini = await waitFor('the mini window', async () => (await windowsNamed('Zarn Mini'))[0], { timeout: 10000 });
  assert.equal(await mainShown(), false, 'opening mini mode leaves the main window as it was');
  await sleep(1500);
  await windowPicture(mini, 'desktop-mini');
  await pressBackToZarn(mini);
  await waitFor('the main window back', mainShown, { timeout: 10000 });
  await waitFor('the mini window gone', async () => (await windowsNamed('Zarn Mini')).length === 0, { timeout: 10000 });
});

const screenSaver = (active) => emitScreenSaver(bus, active);

test('leaving the window at the own desk opens mini mode, but not while the session is locked', async () => {
  // A desk needs its own space: Ann keeps her name as an account and
  // creates one, where the first desk is hers.
  const email = 'ann@example.test';
  await inPage(
    'register',
    `const r = await fetch('/api/auth/register', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: ${JSON.stringify(email)}, password: 'secret-pass-1' }) });
     if (!r.ok) throw new Error('register ' + r.status + ' ' + await r.text());
     return true;`,
  );
  const { letters } = await (await fetch(`${service.origin}/dev/mail?to=${encodeURIComponent(email)}`)).json();
  const code = letters[0]?.code;
  assert.match(code ?? '', /^[0-9]{6}$/u);
  const slug = await inPage(
    'space',
    `const post = async (path, body) => {
       const r = await fetch(path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
       if (!r.ok) throw new Error(path + ' ' + r.status + ' ' + await r.text());
       return r.json();
     };
     await post('/api/auth/verify', { email: ${JSON.stringify(email)}, code: ${JSON.stringify(code)}, password: 'secret-pass-1' });
     const { slug } = await post('/api/spaces', { space: 'Ann Studio' });
     setTimeout(() => { location.href = location.origin + '/s/' + slug; }, 500);
     return slug;`,
  );
  runId = control.reset();
  await waitFor(
    'the page in the new space',
    () => probeReports(service, runId).find((r) => r.stage === 'loaded' && r.href.endsWith(`/s/${slug}`)),
    {
      timeout: 30000,
    },
  );
  await inPage(
    'desk',
    `await until('the office', () => { button('Enter without devices')?.click(); return inOffice(); });
     await click('Settings');
     await setChecked('Open mini mode when I leave Zarn at my desk', true);
     await click('Close');
     await until('the socket', () => window.__officeSockets.at(-1)?.readyState === WebSocket.OPEN);
     window.__officeSockets.at(-1).send(JSON.stringify({ t: 'home' }));
     await new Promise((r) => setTimeout(r, 1000));
     return true;`,
  );

  const other = await startNamedApp(xvfb, 'xterm');
  try {
    await leaveFor(other);
    const mini = await waitFor('mini mode at the desk', async () => (await windowsNamed('Zarn Mini'))[0], { timeout: 10000 });
    await pressBackToZarn(mini);

    await waitFor('the host listening for the lock', () => /listening for the session lock/.test(host.err));
    await setActiveWindow(xvfb, mainWindow);
    await sleep(400);
    assert.equal((await screenSaver(true)).code, 0);
    await waitFor('the page told of the lock', () =>
      probeReports(service, runId).some((r) => r.stage === 'event' && r.name === 'desktop-session-locked' && r.detail === true),
    );
    await setActiveWindow(xvfb, mainWindow);
    await sleep(400);
    await setActiveWindow(xvfb, other.window);
    await sleep(3000);
    assert.deepEqual(await windowsNamed('Zarn Mini'), [], 'no mini mode while locked');
  } finally {
    await screenSaver(false);
    await other.stop();
  }
});
