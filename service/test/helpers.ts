// Fixtures for the service tests: a small fake bundle on disk, a service on
// an ephemeral port, and raw HTTP requests (fetch would normalise the paths
// the traversal tests need to send as they are).
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Database } from 'better-sqlite3';
import { startService } from '../src/service';
import type { RunningServer } from '../src/server';
import { openDatabase } from '../src/storage/db';

export const ENTRY_JS = 'index-Ab1_x-9Z.js';
export const ENTRY_CSS = 'index-Qr7.css';

export const BUNDLE_FILES: Readonly<Record<string, string>> = {
  [`assets/${ENTRY_JS}`]: 'console.log("entry");\n',
  [`assets/${ENTRY_CSS}`]: 'body{margin:0}\n',
  'assets/Lazy-Chunk-1.js': 'export const lazy = 1;\n',
  'assets/worker-2.mjs': 'self.onmessage = () => {};\n',
  'assets/font-3.woff2': 'wOF2',
  'assets/noise-4.wasm': '\u0000asm',
  'assets/logo-5.png': 'PNG',
  'assets/notes-6.txt': 'not an asset type',
  'index.html': '<!doctype html>',
  'secret.txt': 'outside the assets directory',
  'outside.js': 'outside the assets directory',
  '.vite/manifest.json': JSON.stringify({
    'src/lazy.ts': { file: 'assets/Lazy-Chunk-1.js', name: 'lazy', src: 'src/lazy.ts', isDynamicEntry: true },
    'index.html': { file: `assets/${ENTRY_JS}`, name: 'index', src: 'index.html', isEntry: true, css: [`assets/${ENTRY_CSS}`] },
  }),
};

export function tempDir(): { path: string; remove: () => void } {
  const path = mkdtempSync(join(tmpdir(), 'zarn-service-test-'));
  return {
    path,
    remove: () => {
      rmSync(path, { recursive: true, force: true });
    },
  };
}

export function writeTree(root: string, files: Readonly<Record<string, string>>): void {
  for (const [name, body] of Object.entries(files)) {
    const path = join(root, name);
    mkdirSync(join(path, '..'), { recursive: true });
    writeFileSync(path, body);
  }
}

export interface TestService {
  readonly running: RunningServer;
  readonly db: Database;
  readonly lines: string[];
  readonly root: string;
  stop(): Promise<void>;
}

export async function startTestService(options: { shellScript?: string; files?: Readonly<Record<string, string>> } = {}): Promise<TestService> {
  const temp = tempDir();
  const bundleDir = join(temp.path, 'bundle');
  writeTree(bundleDir, options.files ?? BUNDLE_FILES);
  mkdirSync(join(bundleDir, 'assets'), { recursive: true });
  const db = openDatabase(join(temp.path, 'data'));
  const lines: string[] = [];
  const running = await startService({ port: 0, bundleDir, db, log: (line) => lines.push(line), shellScript: options.shellScript });
  return {
    running,
    db,
    lines,
    root: temp.path,
    stop: async () => {
      await running.close();
      db.close();
      temp.remove();
    },
  };
}

export interface RawResponse {
  readonly status: number;
  readonly headers: Record<string, string | string[] | undefined>;
  readonly body: Buffer;
  text(): string;
}

// Sends the path exactly as given.
export function raw(port: number, method: string, path: string, body?: string | Buffer, headers: Record<string, string> = {}): Promise<RawResponse> {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, method, path, headers, agent: false }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('end', () => {
        const all = Buffer.concat(chunks);
        resolve({ status: res.statusCode ?? 0, headers: res.headers, body: all, text: () => all.toString('utf8') });
      });
      res.on('error', reject);
    });
    req.on('error', reject);
    req.end(body);
  });
}

// The request log line is written when the response finishes, which can be
// a moment after the client has read it.
export async function waitForLine(lines: readonly string[], wanted: string): Promise<void> {
  for (let i = 0; i < 200 && !lines.includes(wanted); i++) await new Promise((r) => setTimeout(r, 10));
  if (!lines.includes(wanted)) throw new Error(`log line ${JSON.stringify(wanted)} not seen; got ${JSON.stringify(lines)}`);
}
