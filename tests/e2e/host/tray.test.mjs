// The notification-area icon end to end, with a real XEmbed tray host
// (trayer) on the Xvfb display: a click restores the closed window, the menu
// sends its actions to the page, and the icon survives the tray restarting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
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
  probeEvents,
  evaluateInPage,
  requestClose,
  startTrayHost,
  trayIcon,
} from './harness.mjs';

let xvfb;
let control;
let service;

before(async () => {
  xvfb = await startXvfb();
  control = await startControl();
  service = await startService({ shellScript: bridgeProbe(control.url) });
});

after(async () => {
  await service?.stop();
  control?.close();
  await xvfb?.stop();
});

// The docked icon's window is named "Zarn" too; the main window is the other one.
let mainWindow = null;
const mainShown = async () => (await visibleZarnWindows(xvfb)).includes(mainWindow);

async function findMainWindow(icon) {
  mainWindow = (await visibleZarnWindows(xvfb)).find((id) => id !== icon);
  assert.ok(mainWindow, 'the main window is shown');
  return mainWindow;
}

// Opens the icon's menu and picks the item `downs` key presses down (the
// menu grabs the keyboard once it is up).
async function choose(icon, downs) {
  await run('xdotool', ['mousemove', '--window', icon, '4', '4', 'click', '3'], xvfb.env);
  await sleep(500);
  await run('xdotool', ['key', ...Array(downs).fill('Down'), 'Return'], xvfb.env);
}

test('the icon restores the closed window and its menu sends presence, mic and cam', async () => {
  const tray = await startTrayHost(xvfb);
  const runId = control.reset();
  const host = startHost(freshUser(), xvfb, service.origin);
  try {
    await waitFor(
      'the probe page',
      () => {
        if (host.exited) throw new Error(`host exited: ${host.err}`);
        return probeReports(service, runId).find((r) => r.stage === 'loaded');
      },
      { timeout: 30000 },
    );
    const icon = await waitFor('the docked icon', () => trayIcon(xvfb));
    const main = await findMainWindow(icon);

    // Closing hides the window while the icon exists; a click brings it back.
    await requestClose(xvfb, main);
    await waitFor('the window hidden', async () => !(await mainShown()));
    assert.equal(host.exited, null, 'still running in the tray');
    await run('xdotool', ['mousemove', '--window', icon, '4', '4', 'click', '1'], xvfb.env);
    await waitFor('the window restored', mainShown);

    // Ready, English, microphone and camera usable: every item enabled, so
    // the keyboard walks 1 Open window, 2 presence, 3 mic, 4 cam.
    control.post('[true,true,true,false,false,true,true,false]');
    control.post('{"cmd":"sampleFocus"}');
    await sleep(500);
    for (const [downs, action] of [
      [2, 'presence'],
      [3, 'mic'],
      [4, 'cam'],
    ]) {
      const before = probeEvents(service, runId).length;
      await choose(icon, downs);
      const event = await waitFor(`the ${action} action`, () =>
        probeEvents(service, runId)
          .slice(before)
          .find((e) => e.name === 'desktop-action'),
      );
      assert.deepEqual(event, { name: 'desktop-action', detail: action });
    }

    // The tray goes away: the hidden window comes back so the user is not
    // left without one; closing it then ends the host.
    await requestClose(xvfb, main);
    await waitFor('the window hidden', async () => !(await mainShown()));
    await tray.stop();
    await waitFor('the window shown again', mainShown);
    await requestClose(xvfb, main);
    const { code } = await waitFor('the host to exit', () => host.exited, { timeout: 15000 });
    assert.equal(code, 0);
  } finally {
    await host.stop();
    await tray.stop();
  }
});

test('a tray host that starts later takes the icon, and closing then hides the window', async () => {
  const runId = control.reset();
  const host = startHost(freshUser(), xvfb, service.origin);
  let tray;
  try {
    await waitFor('the probe page', () => probeReports(service, runId).find((r) => r.stage === 'loaded'), { timeout: 30000 });
    tray = await startTrayHost(xvfb);
    const icon = await waitFor('the docked icon', () => trayIcon(xvfb));
    const main = await findMainWindow(icon);
    await requestClose(xvfb, main);
    await waitFor('the window hidden', async () => !(await mainShown()));
    await sleep(300);
    assert.equal(host.exited, null);
  } finally {
    await host.stop();
    await tray?.stop();
  }
});

test('frames and a hash change leave the tray state and mini mode as they were', async () => {
  const tray = await startTrayHost(xvfb);
  const runId = control.reset();
  const host = startHost(freshUser(), xvfb, service.origin);
  try {
    await waitFor(
      'the probe page',
      () => {
        if (host.exited) throw new Error(`host exited: ${host.err}`);
        return probeReports(service, runId).find((r) => r.stage === 'loaded');
      },
      { timeout: 30000 },
    );
    const icon = await waitFor('the docked icon', () => trayIcon(xvfb));
    await findMainWindow(icon);
    // Every item enabled (see above), then mini mode the shared way.
    control.post('[true,true,true,false,false,true,true,false]');
    control.post('{"cmd":"mini","manual":true}');
    await waitFor('mini mode', () => probeEvents(service, runId).find((e) => e.name === 'desktop-mini' && e.detail === true));

    // Helper frames of the page's own origin and about:blank, and a
    // same-document navigation: none of them is a new page.
    const hash = await evaluateInPage(
      service,
      control,
      runId,
      'frames',
      `
      const frame = (src) => new Promise((resolve) => {
        const f = document.createElement('iframe');
        f.addEventListener('load', resolve, { once: true });
        f.src = src;
        document.body.append(f);
      });
      await frame(location.origin + '/frame-probe');
      await frame('about:blank');
      await new Promise((resolve) => { window.addEventListener('hashchange', resolve, { once: true }); location.hash = 'moved'; });
      await new Promise((r) => setTimeout(r, 500));
      return location.hash;`,
    );
    assert.equal(hash, '#moved');

    const mini = await run('xdotool', ['search', '--onlyvisible', '--name', '^Zarn Mini$'], xvfb.env);
    assert.notEqual(mini.stdout.trim(), '', 'the mini window is still shown');
    assert.deepEqual(
      probeEvents(service, runId).filter((e) => e.name === 'desktop-mini'),
      [{ name: 'desktop-mini', detail: true }],
    );
    // The menu still has the page's state: presence is the second item.
    const before = probeEvents(service, runId).length;
    await choose(icon, 2);
    const event = await waitFor('the presence action', () =>
      probeEvents(service, runId)
        .slice(before)
        .find((e) => e.name === 'desktop-action'),
    );
    assert.deepEqual(event, { name: 'desktop-action', detail: 'presence' });

    // A new document does reset the page's state: mini mode ends.
    assert.doesNotMatch(host.err, /mini mode closed/);
    control.evaluate('leave', "location.href = location.origin + '/frame-probe';");
    await waitFor(
      'the mini window closed',
      async () => (await run('xdotool', ['search', '--onlyvisible', '--name', '^Zarn Mini$'], xvfb.env)).stdout.trim() === '',
    );
  } finally {
    await host.stop();
    await tray.stop();
  }
});
