// The page bridge end to end: a probe page on the local service posts
// Commands through window.ipc and records the events the real host
// dispatches; the desktop around it (active window, D-Bus signals, UPower)
// is played by the test.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, mkdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  startXvfb,
  startService,
  freshUser,
  startHost,
  visibleZarnWindows,
  waitFor,
  run,
  startControl,
  bridgeProbe,
  probeReports,
  probeEvents,
  evaluateInPage,
  startBus,
  startFakeUPower,
  startFakeLogind,
  setActiveWindow,
  startNamedApp,
  emitScreenSaver,
} from './harness.mjs';

let xvfb;
let control;
let service;
let bus;

before(async () => {
  xvfb = await startXvfb();
  control = await startControl();
  service = await startService({ shellScript: bridgeProbe(control.url) });
  bus = await startBus();
});

after(async () => {
  await service?.stop();
  control?.close();
  await bus?.stop();
  await xvfb?.stop();
});

// One host run with a fresh page: `fn` gets the host, its user and the run.
async function withPage(fn, { env = {}, prepare = () => {} } = {}) {
  const runId = control.reset();
  const user = freshUser();
  prepare(user);
  const host = startHost(user, xvfb, service.origin, [], { ...bus.env, ...env });
  try {
    await waitFor(
      'the probe page',
      () => {
        if (host.exited) throw new Error(`host exited ${JSON.stringify(host.exited)}: ${host.err}`);
        return probeReports(service, runId).find((r) => r.stage === 'loaded');
      },
      { timeout: 30000 },
    );
    await fn({ host, user, runId });
  } finally {
    await host.stop();
  }
}

// Waits until the events after `from` include `expected` in order.
async function eventsArrive(runId, from, expected, what) {
  let seen = [];
  try {
    await waitFor(
      what,
      () => {
        seen = probeEvents(service, runId).slice(from);
        let i = 0;
        for (const event of seen) if (i < expected.length && JSON.stringify(event) === JSON.stringify(expected[i])) i++;
        return i === expected.length;
      },
      { timeout: 15000 },
    );
  } catch (e) {
    throw new Error(`${e.message}: saw ${JSON.stringify(seen)}`);
  }
  return seen;
}

const count = (runId) => probeEvents(service, runId).length;
const prefs = (over = {}) => ({
  gpu: true,
  runningGpu: true,
  updates: false,
  enrolled: false,
  checking: false,
  pending: null,
  version: '0.2.6',
  ...over,
});

const evaluate = (runId, id, source) => evaluateInPage(service, control, runId, id, source);

test('hello brings preferences and power; power, lock and unlock follow the desktop', async () => {
  const upower = await startFakeUPower(bus, false);
  try {
    await withPage(async ({ host, runId }) => {
      await waitFor(
        'the bus listeners',
        () => /listening for power changes/.test(host.err) && /listening for the session lock/.test(host.err),
      );
      control.post('{"cmd":"hello"}');
      await eventsArrive(
        runId,
        0,
        [
          { name: 'native-preferences', detail: prefs() },
          { name: 'desktop-power', detail: { battery: false } },
        ],
        'the hello events',
      );

      let from = count(runId);
      await upower.setOnBattery(true);
      await eventsArrive(runId, from, [{ name: 'desktop-power', detail: { battery: true } }], 'the power event');

      // The main window in front, then the session locks and unlocks.
      const [main] = await visibleZarnWindows(xvfb);
      from = count(runId);
      await setActiveWindow(xvfb, main);
      await eventsArrive(runId, from, [{ name: 'desktop-foreground', detail: true }], 'the foreground event');
      from = count(runId);
      const emit = (active) => emitScreenSaver(bus, active);
      assert.equal((await emit(true)).code, 0);
      await eventsArrive(
        runId,
        from,
        [
          { name: 'desktop-session-locked', detail: true },
          { name: 'desktop-foreground', detail: false },
        ],
        'the lock events',
      );
      from = count(runId);
      assert.equal((await emit(false)).code, 0);
      const after = await eventsArrive(
        runId,
        from,
        [
          { name: 'desktop-session-locked', detail: false },
          { name: 'desktop-foreground', detail: true },
        ],
        'the unlock events',
      );
      assert.equal(after.filter((e) => e.name === 'desktop-session-locked').length, 1);
    });
  } finally {
    upower.stop();
  }
});

test("logind's lock hint of this login session locks and unlocks it; another session's is not ours", async () => {
  const logind = await startFakeLogind(bus);
  try {
    await withPage(
      async ({ host, runId }) => {
        await waitFor('the lock listeners', () => /listening for the session lock on the session bus and logind/.test(host.err));
        await waitFor('the session looked up', () => logind.asked().length > 0);
        assert.deepEqual(logind.asked(), ['c7']);
        const from = count(runId);
        await logind.setLocked('_2', true);
        await logind.setLocked('_2', false);
        await logind.setLocked('_1', true);
        const locked = await eventsArrive(
          runId,
          from,
          [
            { name: 'desktop-session-locked', detail: true },
            { name: 'desktop-foreground', detail: false },
          ],
          'the lock events',
        );
        assert.deepEqual(
          locked.filter((e) => e.name === 'desktop-session-locked'),
          [{ name: 'desktop-session-locked', detail: true }],
          'the other session locking is not reported',
        );
        const next = count(runId);
        await logind.setLocked('_1', true);
        await logind.setLocked('_1', false);
        const unlocked = await eventsArrive(runId, next, [{ name: 'desktop-session-locked', detail: false }], 'the unlock event');
        assert.deepEqual(
          unlocked.filter((e) => e.name === 'desktop-session-locked'),
          [{ name: 'desktop-session-locked', detail: false }],
          'a repeated hint is not a second lock',
        );
      },
      { env: { XDG_SESSION_ID: 'c7' } },
    );
  } finally {
    logind.stop();
  }
});

test('the foreground and the observed activity follow the active window', async () => {
  const code = await startNamedApp(xvfb, 'code');
  try {
    await withPage(async ({ runId }) => {
      const [main] = await visibleZarnWindows(xvfb);
      control.post('{"cmd":"observe","apps":["vscode","browser"]}');
      await setActiveWindow(xvfb, main);
      await eventsArrive(runId, 0, [{ name: 'desktop-foreground', detail: true }], 'the main window in front');
      let from = count(runId);
      await setActiveWindow(xvfb, code.window);
      await eventsArrive(
        runId,
        from,
        [
          { name: 'desktop-foreground', detail: false },
          { name: 'app-activity', detail: { app: 'vscode' } },
        ],
        'the editor in front',
      );
      from = count(runId);
      await setActiveWindow(xvfb, main);
      const back = await eventsArrive(
        runId,
        from,
        [
          { name: 'desktop-foreground', detail: true },
          { name: 'app-activity', detail: { app: null } },
        ],
        'back in the main window',
      );
      // Only the id leaves the host: no path, no title.
      assert.ok(!JSON.stringify(probeEvents(service, runId)).includes('/'), JSON.stringify(back));
    });
  } finally {
    await code.stop();
  }
});

test('gpu and updates write the preferences file and report the values in force', async () => {
  await withPage(async ({ user, runId }) => {
    const file = join(user.data, 'Zarn', 'WebView2.preferences.json');
    control.post('{"cmd":"gpu","enabled":false}');
    await eventsArrive(runId, 0, [{ name: 'native-preferences', detail: prefs({ gpu: false }) }], 'the gpu event');
    assert.equal(readFileSync(file, 'utf8'), '{"gpu":false,"updates":false}');
    control.post('{"updates":true,"cmd":"updates","enabled":true}'); // unknown key: ignored
    control.post('{"cmd":"updates","enabled":true}');
    await eventsArrive(runId, 1, [{ name: 'native-preferences', detail: prefs({ gpu: false, updates: true }) }], 'the updates event');
    assert.equal(readFileSync(file, 'utf8'), '{"gpu":false,"updates":true}');
    assert.equal(count(runId), 2, 'the duplicated key was ignored');
  });
});

test('a read-only preferences file is not replaced: the values in force stay and are reported', async () => {
  const file = (user) => join(user.data, 'Zarn', 'WebView2.preferences.json');
  await withPage(
    async ({ user, runId }) => {
      control.post('{"cmd":"updates","enabled":true}');
      await eventsArrive(runId, 0, [{ name: 'native-preferences', detail: prefs({ gpu: false, runningGpu: false }) }], 'the updates event');
      assert.equal(readFileSync(file(user), 'utf8'), '{"gpu":false,"updates":false}');
      assert.equal(statSync(file(user)).mode & 0o777, 0o400);
      assert.equal(existsSync(join(user.data, 'Zarn', 'WebView2.preferences.new')), false, 'no temporary file is left');
    },
    {
      prepare: (user) => {
        mkdirSync(join(user.data, 'Zarn'), { mode: 0o700 });
        writeFileSync(file(user), '{"gpu":false,"updates":false}', { mode: 0o400 });
      },
    },
  );
});

test('a foreign-origin iframe and a 4097-byte message are ignored; 4096 bytes are taken', async () => {
  await withPage(async ({ user, runId }) => {
    // The frame posts a valid Command through its own window.ipc, if the
    // engine loads it at all (WebKitGTK 2.50 cannot tell a frame's
    // navigation from the page's, so the navigation policy refuses it):
    // either way the host must not act on it.
    await evaluate(
      runId,
      'frame',
      `
      const frame = document.createElement('iframe');
      frame.src = ${JSON.stringify(control.url)} + '/frame?post=' + encodeURIComponent('{"cmd":"gpu","enabled":false}');
      document.body.append(frame);
      for (let i = 0; i < 30 && window.__framePosted === undefined; i++) await new Promise((r) => setTimeout(r, 50));
      return window.__framePosted ?? null;`,
    );
    control.post('{"cmd":"gpu","enabled":false}'.padEnd(4097, ' '));
    control.post('{"cmd":"updates","enabled":true}'.padEnd(4096, ' '));
    await eventsArrive(runId, 0, [{ name: 'native-preferences', detail: prefs({ updates: true }) }], 'the 4096-byte Command');
    assert.equal(count(runId), 1);
    assert.equal(readFileSync(join(user.data, 'Zarn', 'WebView2.preferences.json'), 'utf8'), '{"gpu":true,"updates":true}');
  });
});

test('a message with a NUL is judged on its whole text', async () => {
  await withPage(async ({ runId }) => {
    control.post('{"cmd":"hello"}\u0000garbage');
    control.post('{"cmd":"gpu","enabled":false}\u0000'.padEnd(4097, ' '));
    control.post('{"cmd":"updates","enabled":true}');
    await eventsArrive(runId, 0, [{ name: 'native-preferences', detail: prefs({ updates: true }) }], 'the last Command');
    assert.deepEqual(
      probeEvents(service, runId),
      [{ name: 'native-preferences', detail: prefs({ updates: true }) }],
      'the messages with a NUL were refused',
    );
  });
});

test("mini mode the separate way: the page's popup renders inside the mini window", async () => {
  await withPage(async ({ runId }) => {
    control.post('{"cmd":"mini","manual":true,"separate":true}');
    await eventsArrive(runId, 0, [{ name: 'desktop-mini', detail: true }], 'mini mode');
    const popup = await evaluate(
      runId,
      'popup',
      `
      const w = window.open('about:blank');
      if (!w) return null;
      w.document.body.innerHTML = '<div id="mini" style="position:fixed;inset:0;background:#0a0">mini call view</div>';
      await new Promise((r) => setTimeout(r, 300));
      window.__mini = w;
      return { width: w.innerWidth, height: w.innerHeight, text: w.document.getElementById('mini').textContent };`,
    );
    assert.deepEqual(popup, { width: 360, height: 270, text: 'mini call view' });
    const mini = await run('xdotool', ['search', '--onlyvisible', '--name', '^Zarn Mini$'], xvfb.env);
    assert.notEqual(mini.stdout.trim(), '', 'the mini window is shown');

    const from = count(runId);
    control.post('{"cmd":"closeMini","returning":true}');
    await eventsArrive(runId, from, [{ name: 'desktop-mini', detail: false }], 'mini mode closed');
    const closed = await evaluate(runId, 'closed', 'await new Promise((r) => setTimeout(r, 200)); return window.__mini.closed;');
    assert.equal(closed, true, 'the popup went with the separate mini view');
    // A later window.open("about:blank") is not adopted any more.
    const later = await evaluate(runId, 'later', 'return window.open("about:blank") === null;');
    assert.equal(later, true);
  });
});

test('mini mode the shared way lends the main web view to the mini window and takes it back', async () => {
  await withPage(async ({ runId }) => {
    const width = () =>
      evaluate(runId, `width-${Math.random()}`, 'await new Promise((r) => setTimeout(r, 300)); return window.innerWidth;');
    const before = await width();
    control.post('{"cmd":"mini","manual":true}');
    await eventsArrive(runId, 0, [{ name: 'desktop-mini', detail: true }], 'mini mode');
    assert.equal(await width(), 360, 'the page now fills the mini window');
    control.post('{"cmd":"closeMini","returning":true}');
    await eventsArrive(runId, 1, [{ name: 'desktop-mini', detail: false }], 'mini mode closed');
    assert.equal(await width(), before, 'back in the main window');
  });
});

test('openProvider hands only allowed sign-in addresses to the system browser', async () => {
  await withPage(async ({ user, runId }) => {
    control.post(JSON.stringify({ cmd: 'openProvider', url: 'https://accounts.google.com/o/oauth2/v2/auth#x' }));
    control.post(JSON.stringify({ cmd: 'openProvider', url: 'https://accounts.spotify.com/authorize?client_id=z' }));
    control.post('{"cmd":"hello"}');
    await eventsArrive(runId, 0, [{ name: 'native-preferences', detail: prefs() }], 'the hello after');
    const opened = await waitFor('the system opener', () => existsSync(user.opened) && readFileSync(user.opened, 'utf8'));
    assert.equal(opened, 'https://accounts.spotify.com/authorize?client_id=z\n');
  });
});
