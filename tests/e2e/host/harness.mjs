// Processes for the host's end-to-end tests: an X server (Xvfb), the local
// service, the real host binary, and small helpers to look at them.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, chmodSync } from 'node:fs';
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
  child.stdout.on('data', (d) => { proc.out += d; });
  child.stderr.on('data', (d) => { proc.err += d; });
  proc.exit = new Promise((res) => child.on('exit', (code, signal) => { proc.exited = { code, signal }; res(proc.exited); }));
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
    const xvfb = start('Xvfb', [`:${display}`, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp']);
    const env = { ...process.env, DISPLAY: `:${display}` };
    try {
      await waitFor('Xvfb', async () => {
        if (xvfb.exited) throw new Error(`Xvfb :${display} exited: ${xvfb.err}`);
        return (await run('xdpyinfo', [], env)).code === 0;
      }, { timeout: 10000 });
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
  service.reports = () => service.out.split('\n').filter((l) => l.startsWith('dev-report ')).map((l) => JSON.parse(l.slice(11)));
  return service;
}

// A plain HTTP server standing for "another host": it records every request.
export async function startOtherHost() {
  const hits = [];
  const server = http.createServer((req, res) => { hits.push(req.url); res.end('other host'); });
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
