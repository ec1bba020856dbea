// The updater with real processes: an enrolled installation in a temporary
// directory, the local service announcing a newer signed release, the
// start-up check, the handoff to the updater copy, the test installer, and
// the relaunch with the resume flag and the same service origin; and updater
// mode's refusals.
//
// The updater refuses to run elevated and an elevated app is not enrolled,
// so when these tests run as root the processes they start run as "nobody".
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  chownSync,
  copyFileSync,
  cpSync,
  existsSync,
  lstatSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { dirname, join } from 'node:path';
import {
  start,
  startXvfb,
  tempDir,
  visibleZarnWindows,
  waitFor,
  hostBin,
  repo,
  startControl,
  bridgeProbe,
  probeReports,
  probeEvents,
} from './harness.mjs';
import { readSeed, signManifest } from '../../../tools/update-signing/sign-update-manifest.mjs';

const NOBODY = 65534;
const asRoot = process.getuid() === 0;
const devSeed = readSeed(readFileSync(join(repo, 'tools/update-signing/development-update-key.private'), 'utf8'));
const INSTALLER = 'Zarn-Setup-Windows-x64.exe';

let xvfb;
let control;
before(async () => {
  xvfb = await startXvfb();
  control = await startControl();
});
after(async () => {
  control?.close();
  await xvfb?.stop();
});

function giveAway(path) {
  if (!asRoot) return;
  chownSync(path, NOBODY, NOBODY);
  if (lstatSync(path).isDirectory()) for (const name of readdirSync(path)) giveAway(join(path, name));
}

// A process of the unprivileged user, with this user's directories.
function startAs(user, program, args, extraEnv = {}) {
  const env = {
    PATH: process.env.PATH,
    DISPLAY: xvfb.env.DISPLAY,
    HOME: user.home,
    LOCALAPPDATA: user.data,
    XDG_RUNTIME_DIR: user.runtime,
    ASAN_OPTIONS: process.env.ASAN_OPTIONS || 'detect_leaks=0',
    NO_AT_BRIDGE: '1',
    ...extraEnv,
  };
  return asRoot
    ? start('setpriv', [`--reuid=${NOBODY}`, `--regid=${NOBODY}`, '--clear-groups', '--', program, ...args], { env })
    : start(program, args, { env });
}

// An installation as the Windows installer leaves one, plus the web-process
// extension the linux host loads from beside its executable.
function updateUser() {
  const root = tempDir('update');
  const user = {
    root,
    data: join(root, 'data'),
    runtime: join(root, 'runtime'),
    home: join(root, 'home'),
    install: join(root, 'install'),
    releases: join(root, 'releases'),
  };
  for (const dir of [user.data, user.runtime, user.home, user.install, user.releases]) mkdirSync(dir, { mode: 0o700 });
  user.updates = join(user.data, 'Zarn', 'updates');
  copyFileSync(hostBin, join(user.install, 'zarn'));
  cpSync(join(dirname(hostBin), 'web-extensions'), join(user.install, 'web-extensions'), { recursive: true });
  writeFileSync(join(user.install, 'windows-channel.txt'), 'Zarn Windows x64 installation\r\n');
  writeFileSync(join(user.install, 'windows-version.txt'), '0.2.6\r\n');
  return user;
}

// The test installer for `version`, installing this build's host again.
function testInstaller(version) {
  const template = readFileSync(join(import.meta.dirname, 'fixtures/test-installer.sh'), 'utf8');
  return Buffer.from(template.replaceAll('@PAYLOAD@', hostBin).replaceAll('@VERSION@', version));
}

function publishRelease(user, version) {
  const installer = testInstaller(version);
  const manifest = signManifest({ seed: devSeed, version, installer });
  mkdirSync(join(user.releases, 'update'), { recursive: true });
  mkdirSync(join(user.releases, 'windows', version), { recursive: true });
  writeFileSync(join(user.releases, 'update', 'windows-x64.json'), manifest);
  writeFileSync(join(user.releases, 'windows', version, INSTALLER), installer);
}

// What a finished check leaves in a staging directory.
function stage(user, dir, version, { installer = testInstaller(version) } = {}) {
  mkdirSync(dir, { recursive: true });
  copyFileSync(hostBin, join(dir, 'updater.exe'));
  writeFileSync(join(dir, 'windows-x64.json'), signManifest({ seed: devSeed, version, installer: testInstaller(version) }));
  writeFileSync(join(dir, INSTALLER), installer);
}

async function startReleaseService(user, { shellScript } = {}) {
  const data = tempDir('update-service');
  const args = ['--import', 'tsx', join(repo, 'service/src/main.ts'), '--port', '0', '--data', data, '--releases', user.releases];
  if (shellScript) {
    writeFileSync(join(data, 'probe.js'), shellScript);
    args.push('--shell-script', join(data, 'probe.js'));
  }
  const service = start(process.execPath, args, { cwd: repo });
  const match = await waitFor('the service to listen', () => {
    if (service.exited) throw new Error(`service exited: ${service.out}${service.err}`);
    return service.out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
  });
  service.origin = match[1];
  service.requests = () => service.out.split('\n').filter((l) => /^[A-Z]+ \//.test(l));
  service.reports = () =>
    service.out
      .split('\n')
      .filter((l) => l.startsWith('dev-report '))
      .map((l) => JSON.parse(l.slice(11)));
  return service;
}

// Processes running `program` (matched by their executable, which is unique
// to this test's temporary directory), with their arguments.
function processesOf(program) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === program) {
        found.push({ pid: Number(pid), args: readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter(Boolean).slice(1) });
      }
    } catch {
      /* gone or not ours to read */
    }
  }
  return found;
}

function stopAll(program) {
  for (const { pid } of processesOf(program)) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      /* already gone */
    }
  }
}

const exited = (proc, what) => waitFor(what, () => proc.exited, { timeout: 30000 });

test('an enrolled installation updates at start-up, and the relaunched app skips the check', async () => {
  const user = updateUser();
  publishRelease(user, '0.2.7');
  // Left by earlier checks: a stale staging directory and a link with a staging name.
  const stale = join(user.updates, 'ffffffffffffffffffffffffffffffff');
  mkdirSync(stale, { recursive: true });
  writeFileSync(join(stale, 'updater.exe'), 'old copy');
  mkdirSync(join(user.root, 'kept'));
  symlinkSync(join(user.root, 'kept'), join(user.updates, 'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee'));
  writeFileSync(join(user.install, 'hold-installer'), ''); // the installer waits until it is gone
  giveAway(user.root);
  const service = await startReleaseService(user);
  const zarn = join(user.install, 'zarn');
  try {
    const app = startAs(user, zarn, [], { ZARN_ORIGIN: service.origin });
    assert.deepEqual(await exited(app, 'the app to hand over and exit'), { code: 0, signal: null });
    assert.equal((await visibleZarnWindows(xvfb)).length, 0, 'no window before the handoff');

    // The installer runs (and waits): a new start exits at once, at the update lock.
    await waitFor('the installer to run', () => existsSync(join(user.install, 'test-installer.log')), { timeout: 30000 });
    const during = startAs(user, zarn, [], { ZARN_ORIGIN: service.origin });
    assert.deepEqual(await exited(during, 'the app started during installation to exit'), { code: 0, signal: null });
    assert.match(during.err, /update in progress/);
    rmSync(join(user.install, 'hold-installer'));

    const relaunched = await waitFor('the relaunched app', () => processesOf(zarn)[0], { timeout: 30000 });
    assert.deepEqual(relaunched.args, ['--zarn-update-resume', '--origin', service.origin]);
    await waitFor('the relaunched window', async () => (await visibleZarnWindows(xvfb)).length > 0, { timeout: 30000 });

    assert.equal(readFileSync(join(user.install, 'windows-version.txt'), 'utf8').trim(), '0.2.7');
    assert.deepEqual(readFileSync(join(user.install, 'test-installer.log'), 'utf8').trim().split('\n'), [
      '/SP-',
      '/SILENT',
      '/SUPPRESSMSGBOXES',
      '/NORESTART',
      '/NOCLOSEAPPLICATIONS',
      '/NORESTARTAPPLICATIONS',
      `/DIR=${user.install}`,
    ]);
    // The updater waited for the app: ready, the app's exit, then the installer.
    // (The app leaves once it sees the ready marker, which the updater writes
    // just before it logs "ready", so those two lines may come in either order.)
    const log = app.err;
    assert.ok(log.includes('updater: ready; waiting for the app to exit'), log);
    assert.ok(log.indexOf('updater: ready') < log.indexOf('updater: installing 0.2.7'), log);
    assert.ok(log.indexOf('the updater took over; exiting') < log.indexOf('updater: installing 0.2.7'), log);

    // One manifest request: the relaunched app did not check.
    const requests = service.requests();
    assert.equal(requests.filter((l) => l.startsWith('GET /downloads/update/windows-x64.json ')).length, 1, requests.join('\n'));
    assert.ok(requests.includes('GET /downloads/windows/0.2.7/Zarn-Setup-Windows-x64.exe 200'), requests.join('\n'));

    // The sweep took the stale directory and kept the link; the used staging
    // directory holds only the updater copy, for a later sweep.
    assert.equal(existsSync(stale), false);
    const left = readdirSync(user.updates).sort();
    assert.equal(left.length, 2, left.join(', '));
    assert.ok(lstatSync(join(user.updates, 'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee')).isSymbolicLink());
    const used = left.find((name) => name !== 'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee');
    assert.match(used, /^[0-9a-f]{32}$/);
    assert.deepEqual(readdirSync(join(user.updates, used)), ['updater.exe']);
  } finally {
    stopAll(zarn);
    await service.stop();
  }
});

test('checkUpdate finds a newer release and applyUpdate hands it to the updater; the relaunch keeps --origin', async () => {
  const user = updateUser();
  giveAway(user.root);
  const service = await startReleaseService(user, { shellScript: bridgeProbe(control.url) });
  const zarn = join(user.install, 'zarn');
  const manifestRequests = () => service.requests().filter((l) => l.startsWith('GET /downloads/update/windows-x64.json '));
  const prefs = (over) => ({
    gpu: true,
    runningGpu: true,
    updates: true,
    enrolled: true,
    checking: false,
    pending: null,
    version: '0.2.6',
    ...over,
  });
  const eventsArrive = async (runId, expected, what) => {
    let seen = [];
    try {
      await waitFor(
        what,
        () => {
          seen = probeEvents(service, runId).filter((e) => e.name === 'native-preferences');
          let i = 0;
          for (const event of seen) if (i < expected.length && JSON.stringify(event.detail) === JSON.stringify(expected[i])) i++;
          return i === expected.length;
        },
        { timeout: 40000 },
      );
    } catch (e) {
      throw new Error(`${e.message}: saw ${JSON.stringify(seen)}`);
    }
  };
  try {
    const runId = control.reset();
    // The service origin from the command line only, not the environment.
    const app = startAs(user, zarn, ['--origin', service.origin]);
    await waitFor(
      'the probe page',
      () => {
        if (app.exited) throw new Error(`app exited ${JSON.stringify(app.exited)}: ${app.err}`);
        return probeReports(service, runId).find((r) => r.stage === 'loaded');
      },
      { timeout: 30000 },
    );
    // The start-up check found no release.
    assert.deepEqual(manifestRequests(), ['GET /downloads/update/windows-x64.json 404']);

    control.post('{"cmd":"updates","enabled":true}');
    await eventsArrive(runId, [prefs({})], 'updates on');
    publishRelease(user, '0.2.7');
    giveAway(user.releases);
    control.post('{"cmd":"checkUpdate"}');
    await eventsArrive(runId, [prefs({}), prefs({ checking: true }), prefs({ pending: '0.2.7' })], 'the check and its result');
    assert.equal(manifestRequests().length, 2);

    control.post('{"cmd":"applyUpdate"}');
    await eventsArrive(runId, [prefs({}), prefs({ checking: true }), prefs({ pending: '0.2.7' }), prefs({})], 'applyUpdate');
    assert.deepEqual(await exited(app, 'the app to hand over and exit'), { code: 0, signal: null });
    const relaunchRun = control.reset(); // the relaunched page gets no Commands

    const relaunched = await waitFor('the relaunched app', () => processesOf(zarn)[0], { timeout: 30000 });
    assert.deepEqual(relaunched.args, ['--zarn-update-resume', '--origin', service.origin]);
    await waitFor('the relaunched window', async () => (await visibleZarnWindows(xvfb)).length > 0, { timeout: 30000 });
    await waitFor(
      "the relaunched app's page from the same service",
      () => probeReports(service, relaunchRun).find((r) => r.stage === 'loaded'),
      { timeout: 30000 },
    );
    assert.equal(readFileSync(join(user.install, 'windows-version.txt'), 'utf8').trim(), '0.2.7');
    assert.equal(manifestRequests().length, 2, 'the relaunched app did not check');
  } finally {
    stopAll(zarn);
    await service.stop();
  }
});

// Updater mode started by hand on a staging directory, waiting on a stand-in
// for the app.
async function updaterCase(fn) {
  const user = updateUser();
  giveAway(user.root);
  const app = startAs(user, '/bin/sleep', ['60']);
  await waitFor('the stand-in app', () => app.child.pid);
  try {
    await fn(user, app, (staging) =>
      startAs(user, join(staging, 'updater.exe'), ['--zarn-update-handoff', String(app.child.pid), user.install]),
    );
  } finally {
    stopAll(join(user.install, 'zarn'));
    await app.stop();
  }
}

test('updater mode refuses an installer changed after download', async () => {
  await updaterCase(async (user, app, runUpdater) => {
    const staging = join(user.updates, '0123456789abcdef0123456789abcdef');
    const changed = testInstaller('0.2.7');
    changed[changed.length - 2] ^= 1;
    stage(user, staging, '0.2.7', { installer: changed });
    giveAway(user.root);
    const updater = runUpdater(staging);
    assert.deepEqual(await exited(updater, 'the updater to give up'), { code: 0, signal: null });
    assert.match(updater.err, /Installer verification failed/);
    assert.equal(existsSync(join(staging, 'ready')), false);
    assert.equal(existsSync(join(user.install, 'test-installer.log')), false);
    assert.equal(app.exited, null, 'the app was left alone');
  });
});

test('a second updater exits at the update lock', async () => {
  await updaterCase(async (user, app, runUpdater) => {
    const staging = join(user.updates, '0123456789abcdef0123456789abcdef');
    stage(user, staging, '0.2.7');
    giveAway(user.root);
    const first = runUpdater(staging);
    await waitFor('the first updater to be ready', () => existsSync(join(staging, 'ready')) || first.exited);
    assert.equal(first.exited, null, first.err);
    const second = runUpdater(staging);
    assert.deepEqual(await exited(second, 'the second updater to exit'), { code: 0, signal: null });
    assert.match(second.err, /another updater is running/);
    assert.equal(first.exited, null, 'the first updater still waits for the app');
    // The app ends: the first updater installs and relaunches it.
    await app.stop();
    assert.deepEqual(await exited(first, 'the first updater to finish'), { code: 0, signal: null });
    assert.equal(readFileSync(join(user.install, 'windows-version.txt'), 'utf8').trim(), '0.2.7');
    await waitFor('the relaunched app', () => processesOf(join(user.install, 'zarn'))[0], { timeout: 30000 });
  });
});

test('a staging copy outside the updates directory does nothing', async () => {
  await updaterCase(async (user, app, runUpdater) => {
    const outside = join(user.root, 'Downloads', '0123456789abcdef0123456789abcdef');
    stage(user, outside, '0.2.7');
    mkdirSync(user.updates, { recursive: true });
    giveAway(user.root);
    const updater = runUpdater(outside);
    assert.deepEqual(await exited(updater, 'the updater to exit'), { code: 0, signal: null });
    assert.match(updater.err, /not running from a staging directory/);
    assert.deepEqual(readdirSync(outside).sort(), [INSTALLER, 'updater.exe', 'windows-x64.json']);
    assert.equal(existsSync(join(user.install, 'test-installer.log')), false);
    assert.equal(app.exited, null);
  });
});
