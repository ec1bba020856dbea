// The real host (linux back end) under Xvfb against the local service.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  startXvfb,
  startService,
  startOtherHost,
  freshUser,
  startHost,
  visibleZarnWindows,
  waitFor,
  sleep,
  start,
  run,
  tempDir,
} from './harness.mjs';

let xvfb;
let service;
let other;

// Runs inside the page: reports what it saw to the service, then tries to
// leave the origin twice — once by script, once through a link the test clicks.
const probe = (otherUrl) => `(() => {
  const report = (body) => fetch('/dev/report', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  window.addEventListener('load', async () => {
    const entry = document.querySelector('script[type="module"][src]')?.getAttribute('src') ?? '';
    let header = null, status = 0, error = null;
    try {
      const r = await fetch(new URL(entry, location.origin));
      header = r.headers.get('X-Zarn-Asset');
      status = r.status;
    } catch (e) { error = String(e); }
    await new Promise((r) => setTimeout(r, 300));
    await report({ stage: 'loaded', href: location.href, entry, header, status, error, root: document.getElementById('root')?.textContent ?? '' });
    const a = document.createElement('a');
    a.href = ${JSON.stringify(otherUrl)} + '/clicked';
    a.textContent = 'another host';
    a.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#335;color:#fff;font:40px sans-serif';
    document.body.append(a);
    location.href = ${JSON.stringify(otherUrl)} + '/scripted';
    setTimeout(() => report({ stage: 'after-scripted', href: location.href }), 1500);
  });
})();`;

before(async () => {
  xvfb = await startXvfb();
  other = await startOtherHost();
  service = await startService({ shellScript: probe(other.url) });
});

after(async () => {
  await service?.stop();
  other?.close();
  await xvfb?.stop();
});

async function withHost(user, fn) {
  const host = startHost(user, xvfb, service.origin);
  try {
    await fn(host);
  } finally {
    await host.stop();
  }
}

const windowShown = (host) =>
  waitFor(
    'the Zarn window',
    async () => {
      if (host.exited) throw new Error(`host exited early ${JSON.stringify(host.exited)}: ${host.err}`);
      return (await visibleZarnWindows(xvfb)).length > 0;
    },
    { timeout: 30000 },
  );

test('the window appears and the entry module comes from the asset table', async () => {
  await withHost(freshUser(), async (host) => {
    await windowShown(host);
    const loaded = await waitFor('the page report', () => service.reports().find((r) => r.stage === 'loaded'), { timeout: 30000 });
    assert.match(loaded.href, new RegExp(`^${service.origin}/s/default$`));
    assert.match(loaded.entry, /^\/assets\/index-[\w-]+\.js$/);
    assert.equal(loaded.error, null);
    assert.equal(loaded.status, 200);
    assert.equal(loaded.header, 'embedded');
    assert.notEqual(loaded.root.trim(), '', 'the app root rendered');
    const entryName = loaded.entry.slice('/assets/'.length);
    const served = service.requests();
    assert.ok(
      served.some((l) => l.startsWith('GET /s/default ')),
      'the shell came from the service',
    );
    assert.ok(!served.some((l) => l.includes(entryName)), `the service was asked for ${entryName}: ${served.join('; ')}`);
  });
});

test('navigation to another host is refused inside the web view', async () => {
  const user = freshUser();
  await withHost(user, async (host) => {
    await windowShown(host);
    const after = await waitFor(
      'the report after the scripted navigation',
      () =>
        service
          .reports()
          .filter((r) => r.stage === 'after-scripted')
          .at(-1),
      { timeout: 30000 },
    );
    assert.match(after.href, new RegExp(`^${service.origin}/`));
    assert.equal(existsSync(user.opened), false, 'a scripted navigation opens nothing');

    // A real click on the link: cancelled too, and handed to the system opener.
    const [id] = await visibleZarnWindows(xvfb);
    await run('xdotool', ['mousemove', '--window', id, '400', '300', 'click', '1'], xvfb.env);
    const opened = await waitFor('the system opener', () => existsSync(user.opened) && readFileSync(user.opened, 'utf8'));
    assert.equal(opened.trim(), `${other.url}/clicked`);
    assert.deepEqual(other.hits, [], 'the other host saw no request');
  });
});

test('a second host exits with code 0 and the first restores its window', async () => {
  const user = freshUser();
  await withHost(user, async (first) => {
    await windowShown(first);
    const second = startHost(user, xvfb, service.origin);
    const { code } = await second.exit;
    assert.equal(code, 0, second.err);
    await waitFor('the instance message', () => /instance message/.test(first.err));
    assert.equal(first.exited, null, 'the first host keeps running');
    assert.equal((await visibleZarnWindows(xvfb)).length, 1, 'still exactly one Zarn window');
  });
});

test('the host exits silently while an update is being installed', async () => {
  const user = freshUser();
  const lock = join(user.runtime, 'Local-Zarn.Desktop.Update.V1.lock');
  writeFileSync(lock, '');
  const holder = start('flock', ['--no-fork', '-x', lock, 'sleep', '60']);
  try {
    await sleep(200);
    const host = startHost(user, xvfb, service.origin);
    const { code } = await host.exit;
    assert.equal(code, 0, host.err);
    assert.equal((await visibleZarnWindows(xvfb)).length, 0, 'no window appeared');
    assert.equal(existsSync(join(user.runtime, 'Local-Zarn.Desktop.V1.lock')), false, 'no instance mutex was created');
  } finally {
    await holder.stop();
  }
});

for (const [what, spoil] of [
  ['garbage', (path) => writeFileSync(path, '{"gpu": fals')],
  ['a directory in its place', (path) => mkdirSync(path)],
]) {
  test(`an unreadable preferences file (${what}) leaves start-up working`, async () => {
    const user = freshUser();
    mkdirSync(join(user.data, 'Zarn'));
    spoil(join(user.data, 'Zarn', 'WebView2.preferences.json'));
    await withHost(user, async (host) => {
      await windowShown(host);
    });
  });
}

test('a service origin that is not allowed ends the host with code 2 and no window', async () => {
  const user = freshUser();
  for (const origin of ['http://example.com', `${service.origin}/`, 'ftp://127.0.0.1']) {
    const host = startHost(user, xvfb, origin);
    const { code } = await host.exit;
    assert.equal(code, 2, `${origin}: ${host.err}`);
    assert.match(host.err, /not allowed/);
  }
  assert.equal((await visibleZarnWindows(xvfb)).length, 0);
});

test('a missing web engine part shows the fatal start-up message, then the host exits with 0', async () => {
  // Without its web-process extension the web view cannot be made.
  const host = startHost(freshUser(), xvfb, service.origin, [], { ZARN_WEB_EXTENSIONS_DIR: tempDir('no-extension') });
  try {
    const [dialog] = await waitFor('the fatal message box', async () => {
      if (host.exited) throw new Error(`host exited before the message box: ${host.err}`);
      const ids = await visibleZarnWindows(xvfb);
      return ids.length > 0 && ids;
    });
    assert.match(
      host.err,
      /start-up failed: Zarn could not start\. Check that Microsoft Edge WebView2 Runtime is installed\. the web extension is missing/,
    );
    await run('xdotool', ['windowfocus', '--sync', dialog], xvfb.env);
    await run('xdotool', ['key', 'Return'], xvfb.env);
    const { code } = await host.exit;
    assert.equal(code, 0);
  } finally {
    await host.stop();
  }
});
