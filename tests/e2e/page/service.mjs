// Starts the local service for a page test: an ephemeral port, a fresh data
// directory, the real built bundle.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

export const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..');
export const bundleDir = join(repoRoot, 'web', 'bundle');

const LISTENING = /^zarn service listening on (http:\/\/127\.0\.0\.1:\d+)$/u;

export function requireBundle() {
  const manifest = join(bundleDir, '.vite', 'manifest.json');
  if (!existsSync(manifest)) throw new Error(`no page bundle at ${bundleDir}: run npm run build first`);
  return manifest;
}

// `bundle`: another bundle directory (a test that rebuilds it copies it first).
export async function startService({ shellScript, bundle } = {}) {
  const dataDir = mkdtempSync(join(tmpdir(), 'zarn-page-e2e-'));
  const args = ['--import', 'tsx', join(repoRoot, 'service', 'src', 'main.ts'), '--port', '0', '--data', dataDir];
  if (shellScript) args.push('--shell-script', shellScript);
  if (bundle) args.push('--bundle', bundle);
  const child = spawn(process.execPath, args, { cwd: repoRoot, stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = [];
  const closed = new Promise((done) => child.once('close', done));
  const url = await new Promise((resolveUrl, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      lines.push(line);
      const match = LISTENING.exec(line);
      if (match) resolveUrl(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`the service exited (${code}) before listening:\n${lines.join('\n')}`)));
  });
  return {
    url,
    lines,
    async stop() {
      child.kill('SIGTERM');
      const code = await closed;
      rmSync(dataDir, { recursive: true, force: true });
      return code;
    },
  };
}

// Request log lines are written as responses finish; give the last ones a
// moment to arrive.
export async function waitForLine(lines, wanted) {
  for (let i = 0; i < 200 && !lines.includes(wanted); i++) await new Promise((r) => setTimeout(r, 10));
  if (!lines.includes(wanted)) throw new Error(`service line ${JSON.stringify(wanted)} not seen in:\n${lines.join('\n')}`);
}
