// Fixtures for the service tests: a small fake bundle on disk, a service on
// an ephemeral port, and raw HTTP requests (fetch would normalise the paths
// the traversal tests need to send as they are).
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Database } from 'better-sqlite3';
import { afterEach } from 'vitest';
import { Presence } from '../../src/people/presence';
import { startService } from '../../src/service';
import type { ConnectionLimits, RunningServer } from '../../src/server';
import { openDatabase } from '../../src/storage/db';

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
  readonly presence: Presence;
  stop(): Promise<void>;
}

// A clock the test moves by hand; the service reads it for every expiry and
// rate limit.
export class FakeClock {
  constructor(public t = Date.UTC(2030, 0, 1, 9)) {}
  readonly now = (): number => this.t;
  advance(ms: number): void {
    this.t += ms;
  }
}

export interface TestServiceOptions {
  readonly shellScript?: string;
  readonly files?: Readonly<Record<string, string>>;
  // Tests run the service in development mode with quick entry, as
  // `make service` does, unless they say otherwise.
  readonly dev?: boolean;
  readonly openJoin?: boolean;
  readonly spaceLimit?: number;
  readonly clock?: FakeClock;
  readonly limits?: ConnectionLimits;
}

export async function startTestService(options: TestServiceOptions = {}): Promise<TestService> {
  const temp = tempDir();
  const bundleDir = join(temp.path, 'bundle');
  writeTree(bundleDir, options.files ?? BUNDLE_FILES);
  mkdirSync(join(bundleDir, 'assets'), { recursive: true });
  const db = openDatabase(join(temp.path, 'data'));
  const lines: string[] = [];
  const presence = new Presence();
  const running = await startService({
    presence,
    port: 0,
    bundleDir,
    db,
    log: (line) => lines.push(line),
    shellScript: options.shellScript,
    dev: options.dev ?? true,
    openJoin: options.openJoin ?? options.dev ?? true,
    ...(options.spaceLimit !== undefined ? { spaceLimit: options.spaceLimit } : {}),
    ...(options.clock ? { now: options.clock.now } : {}),
    ...(options.limits ? { limits: options.limits } : {}),
  });
  return {
    running,
    db,
    lines,
    root: temp.path,
    presence,
    stop: async () => {
      await running.close();
      db.close();
      temp.remove();
    },
  };
}

/**
 * A `start` for a test file: each call starts a service (with a client on
 * it) that is stopped after the test that started it.
 */
export function servicesPerTest(): (options?: TestServiceOptions) => Promise<{ service: TestService; port: number; client: Client }> {
  const services: TestService[] = [];
  afterEach(async () => {
    for (const service of services.splice(0)) await service.stop();
  });
  return async (options = {}) => {
    const service = await startTestService(options);
    services.push(service);
    return { service, port: service.running.port, client: new Client(service.running.port) };
  };
}

export interface RawResponse {
  readonly status: number;
  readonly headers: Record<string, string | string[] | undefined>;
  readonly body: Buffer;
  text(): string;
}

// Sends the path exactly as given.
export function raw(
  port: number,
  method: string,
  path: string,
  body?: string | Buffer,
  headers: Record<string, string> = {},
): Promise<RawResponse> {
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

export type Json = Record<string, unknown>;

export interface ApiResponse {
  readonly status: number;
  readonly headers: Record<string, string | string[] | undefined>;
  // The parsed JSON body, {} when there is none.
  readonly body: Json;
}

// A browser-like client of the REST API: JSON bodies and one cookie jar.
export class Client {
  cookie = '';

  constructor(readonly port: number) {}

  async call(method: string, path: string, body?: unknown, headers: Record<string, string> = {}): Promise<ApiResponse> {
    const text = body === undefined || typeof body === 'string' || Buffer.isBuffer(body) ? body : JSON.stringify(body);
    const res = await raw(this.port, method, path, text, {
      ...(text !== undefined ? { 'Content-Type': 'application/json' } : {}),
      ...(this.cookie !== '' ? { Cookie: this.cookie } : {}),
      ...headers,
    });
    const set = res.headers['set-cookie'];
    if (set !== undefined) {
      const pair = (Array.isArray(set) ? set[0] : set)?.split(';')[0] ?? '';
      this.cookie = pair.endsWith('=') ? '' : pair;
    }
    const type = res.headers['content-type'];
    const parsed: unknown = type === 'application/json' && res.body.length > 0 ? JSON.parse(res.text()) : {};
    return { status: res.status, headers: res.headers, body: parsed as Json };
  }

  get(path: string, headers?: Record<string, string>): Promise<ApiResponse> {
    return this.call('GET', path, undefined, headers);
  }

  post(path: string, body?: unknown, headers?: Record<string, string>): Promise<ApiResponse> {
    return this.call('POST', path, body, headers);
  }
}

export interface DevLetter {
  readonly to: string;
  readonly subject: string;
  readonly text: string;
  readonly code?: string;
  readonly at: number;
}

export async function letters(port: number, to: string): Promise<DevLetter[]> {
  const res = await new Client(port).get(`/dev/mail?to=${encodeURIComponent(to)}`);
  return res.body['letters'] as DevLetter[];
}

export async function lastCode(port: number, to: string): Promise<string> {
  const code = (await letters(port, to))[0]?.code;
  if (code === undefined) throw new Error(`no code mailed to ${to}`);
  return code;
}

export const PASSWORD = 'correct horse battery';

// Registers and verifies an account; the client is signed in afterwards.
export async function signUp(client: Client, email: string, name: string): Promise<number> {
  const registered = await client.post('/api/auth/register', { email, password: PASSWORD, name, avatar: { sk: 1, co: 'frog', pt: 0 } });
  if (registered.status !== 200) throw new Error(`register ${email}: ${registered.status} ${JSON.stringify(registered.body)}`);
  const verified = await client.post('/api/auth/verify', { email, code: await lastCode(client.port, email), password: PASSWORD });
  if (verified.status !== 200) throw new Error(`verify ${email}: ${verified.status} ${JSON.stringify(verified.body)}`);
  return verified.body['id'] as number;
}

// An account with a space of its own, as its administrator.
export async function signUpWithSpace(client: Client, email: string, name: string, space: string): Promise<{ id: number; slug: string }> {
  const id = await signUp(client, email, name);
  const created = await client.post('/api/spaces', { space });
  if (created.status !== 200) throw new Error(`create ${space}: ${created.status} ${JSON.stringify(created.body)}`);
  return { id, slug: created.body['slug'] as string };
}
