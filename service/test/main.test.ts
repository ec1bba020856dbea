// The service as a process: what `npm run service` starts.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { afterEach, describe, expect, it } from 'vitest';
import { BUNDLE_FILES, raw, tempDir, writeTree } from './testing/helpers';

const serviceDir = resolve(import.meta.dirname, '..');
const LISTENING = /^zarn service listening on http:\/\/127\.0\.0\.1:(\d+)$/u;

interface Started {
  readonly child: ChildProcess;
  readonly lines: string[];
  readonly exit: Promise<number | null>;
  readonly port: Promise<number>;
}

function startProcess(args: readonly string[]): Started {
  const child = spawn(process.execPath, ['--import', 'tsx', 'src/main.ts', ...args], {
    cwd: serviceDir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const lines: string[] = [];
  const port = new Promise<number>((resolvePort, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      lines.push(line);
      const match = LISTENING.exec(line);
      if (match) resolvePort(Number(match[1]));
    });
    child.once('exit', () => {
      reject(new Error(`service exited before listening: ${lines.join('\n')}`));
    });
  });
  port.catch(() => {});
  const exit = new Promise<number | null>((resolveExit) => {
    child.once('close', resolveExit);
  });
  return { child, lines, exit, port };
}

const stderrOf = (child: ChildProcess) => {
  let text = '';
  child.stderr?.on('data', (chunk: Buffer) => {
    text += chunk.toString();
  });
  return () => text;
};

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
});

function fixture() {
  const dir = tempDir();
  cleanups.push(dir.remove);
  writeTree(join(dir.path, 'bundle'), BUNDLE_FILES);
  return { bundle: join(dir.path, 'bundle'), data: join(dir.path, 'data') };
}

describe('the service process', () => {
  it.each(['SIGTERM', 'SIGINT'] as const)('announces its address, logs requests and stops cleanly on %s', async (signal) => {
    const { bundle, data } = fixture();
    const started = startProcess(['--port', '0', '--bundle', bundle, '--data', data]);
    cleanups.push(() => started.child.kill('SIGKILL'));
    const port = await started.port;
    expect((await raw(port, 'GET', '/s/default')).status).toBe(200);
    expect((await raw(port, 'GET', '/api/me')).status).toBe(200);
    expect(existsSync(join(data, 'zarn.sqlite'))).toBe(true);

    started.child.kill(signal);
    expect(await started.exit).toBe(0);
    expect(started.lines).toEqual([`zarn service listening on http://127.0.0.1:${port}`, 'GET /s/default 200', 'GET /api/me 200']);
  });

  it('says in one line that the art is missing, and answers 404 for it', async () => {
    const { bundle, data } = fixture();
    const art = join(data, 'no-art-here');
    const started = startProcess(['--port', '0', '--bundle', bundle, '--data', data, '--art', art]);
    const stderr = stderrOf(started.child);
    cleanups.push(() => started.child.kill('SIGKILL'));
    const port = await started.port;
    expect((await raw(port, 'GET', '/art/studio-furniture.png')).status).toBe(404);
    expect(
      stderr()
        .split('\n')
        .filter((line) => line.includes('art')),
    ).toEqual([`zarn service: no art in ${art} yet (run npm run art); the art addresses answer 404 until then`]);
  });

  it('exits 2 with the usage on a bad option', async () => {
    const started = startProcess(['--port', 'http']);
    const stderr = stderrOf(started.child);
    expect(await started.exit).toBe(2);
    expect(stderr()).toContain('--port must be a port number');
    expect(stderr()).toContain('usage:');
  });

  it('exits 1 when the port is taken', async () => {
    const { bundle, data } = fixture();
    const first = startProcess(['--port', '0', '--bundle', bundle, '--data', data]);
    cleanups.push(() => first.child.kill('SIGKILL'));
    const port = await first.port;
    const second = startProcess(['--port', String(port), '--bundle', bundle, '--data', join(data, 'second')]);
    const stderr = stderrOf(second.child);
    expect(await second.exit).toBe(1);
    expect(stderr()).toContain(`cannot listen on 127.0.0.1:${port}`);
  });
});
