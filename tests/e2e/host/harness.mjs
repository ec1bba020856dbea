// Processes for the host's end-to-end tests: an X server (Xvfb), the local
// service, the real host binary, and small helpers to look at them.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, chmodSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { once } from 'node:events';
import http from 'node:http';

export const repo = resolve(import.meta.dirname, '../../..');
export const hostBin = process.env.ZARN_HOST_BIN || join(repo, 'build/debug/src/platform/linux/zarn');

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(what, probe, { timeout = 20000, every = 100 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}

export function tempDir(prefix) {
  const dir = mkdtempSync(join(tmpdir(), `zarn-e2e-${prefix}-`));
  chmodSync(dir, 0o700);
  return dir;
}

// A child process whose output is kept for assertions.
export function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  const proc = { child, out: '', err: '', exited: null };
  child.stdout.on('data', (d) => {
    proc.out += d;
  });
  child.stderr.on('data', (d) => {
    proc.err += d;
  });
  proc.exit = new Promise((res) => {
    child.on('exit', (code, signal) => {
      proc.exited = { code, signal };
      res(proc.exited);
    });
    // A program that cannot be started at all ends here, not in a hang.
    child.on('error', (error) => {
      proc.err += `${command}: ${error.message}\n`;
      proc.exited ??= { code: null, signal: null, error: error.message };
      res(proc.exited);
    });
  });
  proc.stop = async () => {
    if (proc.exited) return proc.exited;
    child.kill('SIGTERM');
    const t = setTimeout(() => child.kill('SIGKILL'), 5000);
    const r = await proc.exit;
    clearTimeout(t);
    return r;
  };
  return proc;
}

export function run(command, args, env) {
  return new Promise((res) => {
    execFile(command, args, { env, timeout: 10000 }, (error, stdout, stderr) => {
      res({ code: error ? (error.code ?? 1) : 0, stdout, stderr });
    });
  });
}

export async function startXvfb() {
  for (let display = 90 + Math.floor(Math.random() * 400); ; display++) {
    // -noreset: by default the server resets whenever its last client leaves,
    // and a host connecting during that reset fails to open the display.
    const xvfb = start('Xvfb', [`:${display}`, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset']);
    const env = { ...process.env, DISPLAY: `:${display}` };
    try {
      await waitFor(
        'Xvfb',
        async () => {
          if (xvfb.exited) throw new Error(`Xvfb :${display} exited: ${xvfb.err}`);
          return (await run('xdpyinfo', [], env)).code === 0;
        },
        { timeout: 10000 },
      );
      return { ...xvfb, display: `:${display}`, env };
    } catch (e) {
      await xvfb.stop();
      if (!String(e).includes('exited')) throw e;
    }
  }
}

// The local service on a free port, with a page probe script included in the shell.
export async function startService({ shellScript }) {
  const data = tempDir('service');
  const args = ['--import', 'tsx', join(repo, 'service/src/main.ts'), '--port', '0', '--data', data];
  // The bundle the host under test was built from, when it is not this checkout's.
  if (process.env.ZARN_E2E_BUNDLE) args.push('--bundle', process.env.ZARN_E2E_BUNDLE);
  if (shellScript) {
    const file = join(data, 'probe.js');
    writeFileSync(file, shellScript);
    args.push('--shell-script', file);
  }
  const service = start(process.execPath, args, { cwd: repo });
  const match = await waitFor('the service to listen', () => {
    if (service.exited) throw new Error(`service exited: ${service.out}${service.err}`);
    return service.out.match(/listening on (http:\/\/127\.0\.0\.1:(\d+))/);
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

// A plain HTTP server standing for "another host": it records every request.
export async function startOtherHost() {
  const hits = [];
  const server = http.createServer((req, res) => {
    hits.push(req.url);
    res.end('other host');
  });
  server.listen(0, '127.0.0.2');
  await once(server, 'listening');
  return { url: `http://127.0.0.2:${server.address().port}`, hits, close: () => server.close() };
}

// A fresh user for one host run: data root, runtime dir, and a stand-in
// xdg-open that records the URLs the host hands to the system.
export function freshUser() {
  const root = tempDir('user');
  const dirs = { data: join(root, 'data'), runtime: join(root, 'runtime'), bin: join(root, 'bin'), opened: join(root, 'opened.txt') };
  for (const d of [dirs.data, dirs.runtime, dirs.bin]) mkdirSync(d, { mode: 0o700 });
  writeFileSync(join(dirs.bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${dirs.opened}'\n`, { mode: 0o755 });
  return dirs;
}

export function startHost(user, xvfb, origin, extraArgs = [], extraEnv = {}) {
  const env = {
    ...xvfb.env,
    ...extraEnv,
    LOCALAPPDATA: user.data,
    XDG_RUNTIME_DIR: user.runtime,
    PATH: `${user.bin}:${process.env.PATH}`,
    ASAN_OPTIONS: process.env.ASAN_OPTIONS || 'detect_leaks=0',
    NO_AT_BRIDGE: '1',
  };
  delete env.ZARN_ORIGIN;
  const host = start(hostBin, ['--origin', origin, ...extraArgs], { env });
  host.env = env;
  return host;
}

// X window ids whose title is exactly "Zarn" and that are mapped.
export async function visibleZarnWindows(xvfb) {
  const r = await run('xdotool', ['search', '--onlyvisible', '--name', '^Zarn$'], xvfb.env);
  return r.stdout.split('\n').filter(Boolean);
}

// ---------------------------------------------------------------- page bridge

// A control server on another host (127.0.0.2) for page probes: the test
// queues actions, the probe in the page fetches them in order (CORS open),
// and /frame is a document of this other origin that posts a Command
// through window.ipc and tells its parent it did.
export async function startControl() {
  let actions = [];
  let run = 0;
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://control');
    res.setHeader('Access-Control-Allow-Origin', '*');
    res.setHeader('Cache-Control', 'no-store');
    if (url.pathname === '/run') {
      res.setHeader('Content-Type', 'application/json');
      res.end(JSON.stringify({ run }));
    } else if (url.pathname === '/next') {
      const i = Number(url.searchParams.get('i'));
      const r = Number(url.searchParams.get('run'));
      if (r !== run || !(i < actions.length)) {
        res.statusCode = 204;
        res.end();
        return;
      }
      res.setHeader('Content-Type', 'application/json');
      res.end(JSON.stringify(actions[i]));
    } else if (url.pathname === '/frame') {
      const command = url.searchParams.get('post') ?? '';
      res.setHeader('Content-Type', 'text/html');
      res.end(`<!doctype html><script>
        const had = typeof window.ipc === 'object';
        if (had) window.ipc.postMessage(${JSON.stringify(command)});
        parent.postMessage({ framePosted: had }, '*');
      </script>`);
    } else {
      res.statusCode = 404;
      res.end();
    }
  });
  server.listen(0, '127.0.0.2');
  await once(server, 'listening');
  const url = `http://127.0.0.2:${server.address().port}`;
  return {
    url,
    // A new host run: forget earlier actions; reports carry the run number.
    reset() {
      actions = [];
      run += 1;
      return run;
    },
    get run() {
      return run;
    },
    post(text) {
      actions.push({ post: text });
    },
    // Runs `source` (an async function body) in the page; its result is reported.
    evaluate(id, source) {
      actions.push({ eval: source, id });
    },
    close: () => server.close(),
  };
}

// The page side of the control server, for --shell-script: records every
// host event with an ordinal, posts and evaluates what the test queues.
export function bridgeProbe(controlUrl) {
  return `(() => {
  const control = ${JSON.stringify(controlUrl)};
  let seq = 0;
  let run = -1;
  const pending = [];
  const report = (body) => {
    const line = JSON.stringify({ probe: 'bridge', run, seq: seq++, ...body });
    if (run < 0) { pending.push(line); return; }
    fetch('/dev/report', { method: 'POST', headers: { 'content-type': 'application/json' }, body: line });
  };
  for (const name of ['desktop-foreground', 'desktop-session-locked', 'desktop-power', 'desktop-mini',
                      'app-activity', 'native-preferences', 'desktop-action']) {
    window.addEventListener('zarn:' + name, (e) => report({ stage: 'event', name, detail: e.detail }));
  }
  window.addEventListener('message', (e) => { if (e.data && 'framePosted' in e.data) window.__framePosted = e.data.framePosted; });
  let next = 0;
  async function act(action) {
    if ('post' in action) window.ipc.postMessage(action.post);
    if ('eval' in action) {
      let value = null, error = null;
      try { value = await (new Function('return (async () => {' + action.eval + '})()'))(); } catch (e) { error = String(e); }
      report({ stage: 'eval', id: action.id, value, error });
    }
  }
  async function poll() {
    try {
      const r = await fetch(control + '/next?run=' + run + '&i=' + next);
      if (r.status === 200) { next++; await act(await r.json()); setTimeout(poll, 0); return; }
    } catch (e) { /* the page may be going away */ }
    setTimeout(poll, 50);
  }
  window.addEventListener('load', async () => {
    try { run = (await (await fetch(control + '/run')).json()).run; } catch (e) { run = 0; }
    for (const line of pending.splice(0)) {
      const body = JSON.parse(line); body.run = run;
      fetch('/dev/report', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
    }
    report({ stage: 'loaded', href: location.href, ipc: typeof window.ipc });
    poll();
  });
})();`;
}

// The probe's reports of one run, in the page's order.
export function probeReports(service, run) {
  return service
    .reports()
    .filter((r) => r.probe === 'bridge' && r.run === run)
    .sort((a, b) => a.seq - b.seq);
}

// Runs `source` (an async function body) in the probe page of `runId` and
// returns its result; a throw fails the test.
export async function evaluateInPage(service, control, runId, id, source) {
  control.evaluate(id, source);
  const report = await waitFor(`the page's ${id}`, () => probeReports(service, runId).find((r) => r.stage === 'eval' && r.id === id));
  if (report.error !== null) throw new Error(`the page's ${id} failed: ${report.error}`);
  return report.value;
}

export function probeEvents(service, run) {
  return probeReports(service, run)
    .filter((r) => r.stage === 'event')
    .map((r) => ({ name: r.name, detail: r.detail }));
}

// --------------------------------------------------------------- the desktop

// A private D-Bus daemon standing in for both the session and the system bus.
export async function startBus() {
  const dir = tempDir('bus');
  const address = `unix:path=${join(dir, 'bus')}`;
  const bus = start('dbus-daemon', ['--session', '--nofork', `--address=${address}`, '--print-address=1']);
  await waitFor('the bus', () => {
    if (bus.exited) throw new Error(`dbus-daemon exited: ${bus.err}`);
    return bus.out.includes('unix:');
  });
  bus.address = address;
  bus.env = { DBUS_SESSION_BUS_ADDRESS: address, DBUS_SYSTEM_BUS_ADDRESS: address };
  return bus;
}

// A stand-in for a system service on `bus`, in Python with GDBus. `body`
// registers its objects on `conn`, names itself in NAME and defines
// change(words): each line written by `change` below is split into words and
// handed to it. The process prints "owned" once it has its name and
// "set <first word>" after each change; whatever else it prints is kept.
async function startFakeBusService(bus, what, body, args = []) {
  const script = join(tempDir('bus-service'), 'service.py');
  writeFileSync(
    script,
    `
import sys
import gi
gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib
loop = GLib.MainLoop()
conn = Gio.DBusConnection.new_for_address_sync(sys.argv[1],
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
def properties_changed(path, interface, name, value):
    conn.emit_signal(None, path, 'org.freedesktop.DBus.Properties', 'PropertiesChanged',
        GLib.Variant('(sa{sv}as)', (interface, {name: value}, [])))
${body}
Gio.bus_own_name_on_connection(conn, NAME, Gio.BusNameOwnerFlags.NONE, lambda *a: print('owned', flush=True), None)
def on_line(channel, condition):
    words = sys.stdin.readline().split()
    if not words:
        loop.quit()
        return False
    change(words)
    print('set', words[0], flush=True)
    return True
GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_line)
loop.run()
`,
  );
  const child = spawn('/usr/bin/python3', [script, bus.address, ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
  const service = { child, out: '', err: '' };
  child.stdout.on('data', (d) => {
    service.out += d;
  });
  child.stderr.on('data', (d) => {
    service.err += d;
  });
  await waitFor(`the fake ${what}`, () => {
    if (child.exitCode !== null) throw new Error(`fake ${what} exited: ${service.err}`);
    return service.out.includes('owned');
  });
  service.change = async (...words) => {
    const before = service.out.length;
    child.stdin.write(`${words.join(' ')}\n`);
    await waitFor(`the ${what} change`, () => service.out.slice(before).includes(`set ${words[0]}`));
  };
  service.stop = () => {
    child.stdin.end();
    child.kill();
  };
  return service;
}

// UPower on `bus`, with OnBattery as given; setOnBattery changes it and
// announces the change as UPower does.
export async function startFakeUPower(bus, onBattery) {
  const upower = await startFakeBusService(
    bus,
    'UPower',
    `
NAME = 'org.freedesktop.UPower'
XML = '<node><interface name="org.freedesktop.UPower"><property name="OnBattery" type="b" access="read"/></interface></node>'
state = {'on': sys.argv[2] == 'true'}
node = Gio.DBusNodeInfo.new_for_xml(XML)
conn.register_object('/org/freedesktop/UPower', node.interfaces[0], None,
    lambda *a: GLib.Variant('b', state['on']), None)
def change(words):
    state['on'] = words[0] == 'true'
    properties_changed('/org/freedesktop/UPower', NAME, 'OnBattery', GLib.Variant('b', state['on']))
`,
    [String(onBattery)],
  );
  upower.setOnBattery = (value) => upower.change(String(value));
  return upower;
}

// The screen saver's signal on `bus`, as the desktop sends it when the session locks (active) or unlocks.
export function emitScreenSaver(bus, active) {
  return run(
    'gdbus',
    [
      'emit',
      '--session',
      '--object-path',
      '/org/freedesktop/ScreenSaver',
      '--signal',
      'org.freedesktop.ScreenSaver.ActiveChanged',
      String(active),
    ],
    { ...process.env, ...bus.env },
  );
}

// logind on `bus`: GetSession answers with session "_1" for whatever id is
// asked (the ids asked are printed), and setLocked(session, value) changes
// that session's LockedHint and announces it as logind does.
export async function startFakeLogind(bus) {
  const logind = await startFakeBusService(
    bus,
    'logind',
    `
NAME = 'org.freedesktop.login1'
ROOT = '/org/freedesktop/login1'
XML = ('<node><interface name="org.freedesktop.login1.Manager"><method name="GetSession">'
       '<arg name="id" type="s" direction="in"/><arg name="path" type="o" direction="out"/></method></interface>'
       '<interface name="org.freedesktop.login1.Session"><property name="LockedHint" type="b" access="read"/></interface></node>')
locked = {'_1': False, '_2': False}
node = Gio.DBusNodeInfo.new_for_xml(XML)
def get_session(connection, sender, path, interface, method, parameters, invocation):
    print('asked', parameters.unpack()[0], flush=True)
    invocation.return_value(GLib.Variant('(o)', (ROOT + '/session/_1',)))
conn.register_object(ROOT, node.interfaces[0], get_session, None, None)
for name in locked:
    conn.register_object(ROOT + '/session/' + name, node.interfaces[1], None,
        lambda c, s, path, i, p: GLib.Variant('b', locked[path.rsplit('/', 1)[1]]), None)
def change(words):
    locked[words[0]] = words[1] == 'true'
    properties_changed(ROOT + '/session/' + words[0], 'org.freedesktop.login1.Session', 'LockedHint',
        GLib.Variant('b', locked[words[0]]))
`,
  );
  logind.asked = () => [...logind.out.matchAll(/^asked (.*)$/gmu)].map((m) => m[1]);
  logind.setLocked = (session, value) => logind.change(session, String(value));
  return logind;
}

// What a window manager does when a window becomes active.
export function setActiveWindow(xvfb, id) {
  return run('xprop', ['-root', '-f', '_NET_ACTIVE_WINDOW', '32x', '-set', '_NET_ACTIVE_WINDOW', String(id)], xvfb.env);
}

// The window manager's close request (WM_DELETE_WINDOW), as the close
// button sends it.
export function requestClose(xvfb, id) {
  const source = `
import ctypes, sys
x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33
e.xclient.window = int(sys.argv[1], 0)
e.xclient.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
`;
  return run('/usr/bin/python3', ['-c', source, String(id)], xvfb.env);
}

// Another application's window: a copy of xev under `name`, so its process
// image has that name, with _NET_WM_PID set as toolkits set it.
export async function startNamedApp(xvfb, name) {
  const dir = tempDir('app');
  const exe = join(dir, name);
  copyFileSync('/usr/bin/xev', exe);
  chmodSync(exe, 0o755);
  const app = start(exe, ['-geometry', '200x100+600+600'], { env: xvfb.env });
  const match = await waitFor(`the ${name} window`, () => {
    if (app.exited) throw new Error(`${name} exited: ${app.err}`);
    return app.out.match(/Outer window is (0x[0-9a-f]+)/);
  });
  app.window = match[1];
  await run('xprop', ['-id', app.window, '-f', '_NET_WM_PID', '32c', '-set', '_NET_WM_PID', String(app.child.pid)], xvfb.env);
  return app;
}

// A system tray host (XEmbed) on the display.
export async function startTrayHost(xvfb) {
  const tray = start(
    'trayer',
    [
      '--edge',
      'bottom',
      '--align',
      'right',
      '--widthtype',
      'pixel',
      '--width',
      '200',
      '--heighttype',
      'pixel',
      '--height',
      '32',
      '--transparent',
      'false',
      '--SetDockType',
      'false',
    ],
    { env: xvfb.env },
  );
  await waitFor('the tray host', async () => {
    if (tray.exited) throw new Error(`trayer exited: ${tray.err}`);
    const r = await run('xdotool', ['search', '--onlyvisible', '--class', 'trayer'], xvfb.env);
    return r.stdout.trim() !== '';
  });
  return tray;
}

// The host's docked tray icon, once it is mapped in the tray.
export async function trayIcon(xvfb) {
  const r = await run('xdotool', ['search', '--onlyvisible', '--classname', '^zarn-tray$'], xvfb.env);
  return r.stdout.split('\n').filter(Boolean)[0];
}
