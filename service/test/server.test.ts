import { rmSync, writeFileSync } from 'node:fs';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import { connect, type Socket } from 'node:net';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { requestLine } from '../src/log';
import { BUNDLE_FILES, ENTRY_CSS, ENTRY_JS, raw, startTestService, tempDir, waitForLine, type TestService } from './testing/helpers';

const FILES: Readonly<Record<string, string>> = { ...BUNDLE_FILES, 'assets/fonts/inner.woff2': 'nested' };

describe('the service over HTTP', () => {
  let service: TestService;
  let port: number;
  beforeAll(async () => {
    service = await startTestService({ files: FILES });
    port = service.running.port;
  });
  afterAll(() => service.stop());

  it('listens on loopback only', () => {
    expect((service.running.server.address() as AddressInfo).address).toBe('127.0.0.1');
    expect(service.running.url).toBe(`http://127.0.0.1:${port}`);
  });

  describe('page shell', () => {
    it.each([
      '/',
      '/s/default',
      '/s/a',
      `/s/${'a'.repeat(40)}`,
      '/s/team-2',
      '/s/default?invite=abc&lang=ru',
      '/create',
      '/updates',
      '/docs/getting-started',
      '/team/7/members/all',
      '/achievements?lang=en',
    ])('%s is the shell with the root element and the built entry', async (path) => {
      const res = await raw(port, 'GET', path);
      expect(res.status).toBe(200);
      expect(res.headers['content-type']).toBe('text/html; charset=utf-8');
      expect(res.headers['cache-control']).toBe('no-store');
      const html = res.text();
      expect(html).toMatch(/^<!doctype html>\n<html lang="en">/u);
      expect(html).toContain('<title>Zarn</title>');
      expect(html).toContain('<meta name="viewport" content="width=device-width, initial-scale=1">');
      expect(html).toContain('<div id="root"></div>');
      expect(html).toContain(`<script type="module" crossorigin src="/assets/${ENTRY_JS}"></script>`);
      expect(html).toContain(`<link rel="stylesheet" crossorigin href="/assets/${ENTRY_CSS}">`);
      expect(html).not.toContain('Lazy-Chunk');
      expect(html).not.toContain('/dev/');
    });

    it.each([
      '/s/Team',
      '/s/',
      `/s/${'a'.repeat(41)}`,
      '/s/a_b',
      '/s/a.b',
      '/s/%61',
      '/s/caf%C3%A9',
      '/s/default/',
      '/s/default/extra',
      '/s',
      '/index.html',
      '/nope',
      '/updatesx',
      '/team/1/2/3/4',
    ])('%s is 404', async (path) => {
      const res = await raw(port, 'GET', path);
      expect(res.status).toBe(404);
      expect(res.headers['content-type']).toBe('text/plain; charset=utf-8');
    });

    it('answers HEAD without a body and refuses POST', async () => {
      const head = await raw(port, 'HEAD', '/s/default');
      expect(head.status).toBe(200);
      expect(head.body.length).toBe(0);
      const post = await raw(port, 'POST', '/s/default', '{}');
      expect(post.status).toBe(405);
      expect(post.headers['allow']).toBe('GET, HEAD');
    });

    it('follows a rebuild without a restart and says so when the bundle is gone', async () => {
      const manifestPath = join(service.root, 'bundle', '.vite', 'manifest.json');
      writeFileSync(manifestPath, JSON.stringify({ 'index.html': { file: 'assets/index-NEW.js', isEntry: true, css: [] } }));
      const rebuilt = (await raw(port, 'GET', '/s/default')).text();
      expect(rebuilt).toContain('src="/assets/index-NEW.js"');
      expect(rebuilt).not.toContain('rel="stylesheet"');
      rmSync(manifestPath);
      expect((await raw(port, 'GET', '/s/default')).status).toBe(503);
      writeFileSync(manifestPath, FILES['.vite/manifest.json'] ?? '');
      expect((await raw(port, 'GET', '/s/default')).text()).toContain(ENTRY_JS);
    });
  });

  describe('assets fallback', () => {
    it.each([
      [ENTRY_JS, 'text/javascript; charset=utf-8'],
      [ENTRY_CSS, 'text/css; charset=utf-8'],
      ['worker-2.mjs', 'text/javascript; charset=utf-8'],
      ['font-3.woff2', 'font/woff2'],
      ['noise-4.wasm', 'application/wasm'],
      ['logo-5.png', 'image/png'],
    ])('serves %s as %s', async (name, type) => {
      const res = await raw(port, 'GET', `/assets/${name}`);
      expect(res.status).toBe(200);
      expect(res.headers['content-type']).toBe(type);
      expect(res.headers['x-content-type-options']).toBe('nosniff');
      expect(res.headers['cache-control']).toBe('public, max-age=31536000, immutable');
      expect(res.text()).toBe(FILES[`assets/${name}`]);
    });

    it('answers HEAD with the length and no body', async () => {
      const res = await raw(port, 'HEAD', `/assets/${ENTRY_JS}`);
      expect(res.status).toBe(200);
      expect(res.headers['content-length']).toBe(String(Buffer.byteLength(FILES[`assets/${ENTRY_JS}`] ?? '')));
      expect(res.body.length).toBe(0);
    });

    it('ignores the query string: the file named by the path is served', async () => {
      const res = await raw(port, 'GET', `/assets/${ENTRY_JS}?../../secret.txt`);
      expect(res.status).toBe(200);
      expect(res.text()).toBe(FILES[`assets/${ENTRY_JS}`]);
    });

    it.each([
      '/assets/../secret.txt',
      '/assets/..%2fsecret.txt',
      '/assets/..%2Fsecret.txt',
      '/assets/%2e%2e/secret.txt',
      '/assets/%2E%2E%2Fsecret.txt',
      '/assets/..%5csecret.txt',
      '/assets/..%2foutside.js',
      '/assets/%2e%2e%2Foutside.js',
      '/assets/..%5Coutside.js',
      '/assets/fonts%2finner.woff2',
      '/assets/..\\secret.txt',
      '/assets/..',
      '/assets/.',
      '/assets/',
      '/assets',
      '/assets//' + ENTRY_JS,
      `/assets/${ENTRY_JS}/`,
      `/assets/./${ENTRY_JS}`,
      `/assets/${ENTRY_JS.replace('.js', '%2ejs')}`,
      `/assets/${ENTRY_JS}%3Fv=1`,
      `/assets/${ENTRY_JS.toUpperCase()}`,
      '/assets/fonts',
      '/assets/fonts/inner.woff2',
      '/assets/notes-6.txt',
      '/assets/missing-7.js',
      '/assets/index.html',
    ])('refuses %s', async (path) => {
      const res = await raw(port, 'GET', path);
      expect(res.status).toBe(404);
      expect(res.text()).not.toContain('outside the assets directory');
    });

    it('refuses other methods', async () => {
      expect((await raw(port, 'POST', `/assets/${ENTRY_JS}`, 'x')).status).toBe(405);
    });
  });

  describe('api', () => {
    it('GET /api/me without a session says nobody is signed in, and what the entry screen may offer', async () => {
      const res = await raw(port, 'GET', '/api/me');
      expect(res.status).toBe(200);
      expect(res.headers['content-type']).toBe('application/json');
      expect(JSON.parse(res.text())).toEqual({ authenticated: false, experience: false, canCreate: true, dev: true });
    });

    it.each(['/api', '/api/', '/api/nope', '/api/me/extra', '/api/ME', '/api/me%2f'])('%s is a JSON 404', async (path) => {
      const res = await raw(port, 'GET', path);
      expect(res.status).toBe(404);
      expect(res.headers['content-type']).toBe('application/json');
      expect(JSON.parse(res.text())).toEqual({ code: 'not_found' });
    });

    it('a wrong method on a known endpoint is a JSON 405', async () => {
      const res = await raw(port, 'DELETE', '/api/me');
      expect(res.status).toBe(405);
      expect(res.headers['allow']).toBe('GET, HEAD');
      expect(JSON.parse(res.text())).toEqual({ code: 'method_not_allowed' });
    });

    it('refuses an absolute-form request target', async () => {
      expect((await raw(port, 'GET', 'http://127.0.0.1/api/me')).status).toBe(400);
    });
  });

  it('logs one line per request: method, path without the query, status', async () => {
    const start = service.lines.length;
    await raw(port, 'GET', '/s/default?invite=secret-token');
    await raw(port, 'HEAD', `/assets/${ENTRY_CSS}`);
    await raw(port, 'GET', '/api/nope');
    await raw(port, 'PUT', '/api/me', '{}');
    await waitForLine(service.lines, 'PUT /api/me 405');
    expect(service.lines.slice(start)).toEqual([
      'GET /s/default 200',
      `HEAD /assets/${ENTRY_CSS} 200`,
      'GET /api/nope 404',
      'PUT /api/me 405',
    ]);
  });
});

describe('a client that goes away mid-body', () => {
  it('is logged as 499, without an error report', async () => {
    const service = await startTestService();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      const socket = connect(service.running.port, '127.0.0.1');
      await new Promise((resolve) => socket.once('connect', resolve));
      // "100 Continue" comes once the service has handed the request on, to
      // a handler that then waits for the rest of the body.
      const proceed = new Promise((resolve) => socket.once('data', resolve));
      socket.write(
        'POST /api/join HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 1000\r\nExpect: 100-continue\r\n\r\n',
      );
      await proceed;
      socket.write('{"name":');
      socket.destroy();
      await waitForLine(service.lines, 'POST /api/join 499');
      // A failure would be reported right after the close; a round trip
      // later it would have been.
      await raw(service.running.port, 'GET', '/api/me');
      expect(service.lines.filter((line) => line.startsWith('POST /api/join'))).toEqual(['POST /api/join 499']);
      expect(errors).not.toHaveBeenCalled();
    } finally {
      errors.mockRestore();
      await service.stop();
    }
  });
});

describe('connection limits', () => {
  // Short limits, so that waiting them out is quick.
  const limits = { headersMs: 200, requestMs: 400, keepAliveMs: 200, idleMs: 600, perAddress: 3 };
  let service: TestService;
  let port: number;
  beforeAll(async () => {
    service = await startTestService({ limits });
    port = service.running.port;
  });
  afterAll(() => service.stop());

  const sockets: Socket[] = [];
  afterEach(() => {
    for (const socket of sockets.splice(0)) socket.destroy();
  });

  // A raw connection and everything the service sends on it until it closes it.
  async function connection(): Promise<{ socket: Socket; closed: Promise<string> }> {
    const socket = connect(port, '127.0.0.1');
    sockets.push(socket);
    let text = '';
    socket.on('data', (chunk: Buffer) => (text += chunk.toString('latin1')));
    const closed = new Promise<string>((resolve) =>
      socket.once('close', () => {
        resolve(text);
      }),
    );
    socket.on('error', () => undefined);
    await new Promise((resolve) => socket.once('connect', resolve));
    return { socket, closed };
  }

  it.each([
    ['nothing at all', '', ''],
    ['incomplete headers', 'GET /api/me HTTP/1.1\r\nHost: 127.0.0.1\r\n', 'HTTP/1.1 408'],
    ['a body that never comes', 'POST /api/join HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n{', 'HTTP/1.1 408'],
    ['nothing after an answer', 'GET /api/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n', 'HTTP/1.1 200'],
  ])('a connection that sends %s is closed', async (_what, bytes, answer) => {
    const { socket, closed } = await connection();
    socket.write(bytes);
    const text = await closed;
    expect(text.startsWith(answer)).toBe(true);
    if (answer === 'HTTP/1.1 200') expect(text.match(/HTTP\/1\.1/gu)).toHaveLength(1);
  });

  it('refuses connections beyond the cap of one address, and takes new ones once some close', async () => {
    const held = [await connection(), await connection(), await connection()];
    const refused = await connection();
    expect(await refused.closed).toBe('');
    held[0]?.socket.destroy();
    await held[0]?.closed;
    const next = await connection();
    next.socket.write('GET /api/me HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n');
    expect((await next.closed).startsWith('HTTP/1.1 200')).toBe(true);
  });
});

describe('request log lines', () => {
  it.each([
    ['GET', '/s/default', 200, 'GET /s/default 200'],
    ['GET', '/a\nGET /forged 200', 404, 'GET /a\\x0aGET\\x20/forged\\x20200 404'],
    ['GET', '/tab\there', 404, 'GET /tab\\x09here 404'],
  ])('%s %j %d → %j', (method, path, status, line) => {
    expect(requestLine(method, path, status)).toBe(line);
  });
});

describe('development routes', () => {
  it('are absent without --shell-script', async () => {
    const service = await startTestService();
    try {
      const port = service.running.port;
      expect((await raw(port, 'GET', '/dev/shell-script.js')).status).toBe(404);
      expect((await raw(port, 'POST', '/dev/report', '{"a":1}')).status).toBe(404);
      expect((await raw(port, 'GET', '/s/default')).text()).not.toContain('shell-script');
      expect(service.lines.some((line) => line.startsWith('dev-report'))).toBe(false);
    } finally {
      await service.stop();
    }
  });

  describe('with --shell-script', () => {
    let service: TestService;
    let port: number;
    let script: string;
    let scriptDir: { path: string; remove: () => void };
    beforeAll(async () => {
      scriptDir = tempDir();
      script = join(scriptDir.path, 'shell-script.js');
      writeFileSync(script, 'window.first = 1;\n');
      service = await startTestService({ shellScript: script });
      port = service.running.port;
    });
    afterAll(async () => {
      await service.stop();
      scriptDir.remove();
    });

    it('the shell loads the script before the entry module', async () => {
      const html = (await raw(port, 'GET', '/s/default')).text();
      const at = html.indexOf('<script src="/dev/shell-script.js"></script>');
      expect(at).toBeGreaterThan(0);
      expect(at).toBeLessThan(html.indexOf(`src="/assets/${ENTRY_JS}"`));
    });

    it('serves the file as it is now', async () => {
      const first = await raw(port, 'GET', '/dev/shell-script.js');
      expect(first.status).toBe(200);
      expect(first.headers['content-type']).toBe('text/javascript; charset=utf-8');
      expect(first.text()).toBe('window.first = 1;\n');
      writeFileSync(script, 'window.second = 2;\n');
      expect((await raw(port, 'GET', '/dev/shell-script.js')).text()).toBe('window.second = 2;\n');
    });

    it('prints a report as one line of compact JSON and answers 204', async () => {
      const res = await raw(port, 'POST', '/dev/report', '{\n  "root": "Loading",\n  "n": [1, 2]\n}', {
        'Content-Type': 'application/json',
      });
      expect(res.status).toBe(204);
      await waitForLine(service.lines, 'dev-report {"root":"Loading","n":[1,2]}');
    });

    it('refuses a report that is not UTF-8', async () => {
      const body = Buffer.concat([Buffer.from('{"root":"A'), Buffer.from([0xff, 0xfe]), Buffer.from('"}')]);
      const res = await raw(port, 'POST', '/dev/report', body, { 'Content-Type': 'application/json' });
      expect(res.status).toBe(400);
      expect(service.lines.some((line) => line.startsWith('dev-report {"root":"A'))).toBe(false);
    });

    it.each([
      ['a body of exactly 64 KiB', 64 * 1024, {}, 204],
      ['a body one byte over, with its length declared', 64 * 1024 + 1, {}, 413],
      ['a body over the limit, chunked', 200 * 1024, { 'Transfer-Encoding': 'chunked' }, 413],
    ])('takes %s → %d', async (_what, size, headers, status) => {
      const body = JSON.stringify('x'.repeat(size - 2));
      expect(Buffer.byteLength(body)).toBe(size);
      const before = service.lines.filter((line) => line.startsWith('dev-report')).length;
      const res = await raw(port, 'POST', '/dev/report', body, headers);
      expect(res.status).toBe(status);
      await waitForLine(service.lines, `POST /dev/report ${status}`);
      const after = service.lines.filter((line) => line.startsWith('dev-report')).length;
      expect(after - before).toBe(status === 204 ? 1 : 0);
    });

    it('refuses a report that is not JSON', async () => {
      const res = await raw(port, 'POST', '/dev/report', '{"unterminated"');
      expect(res.status).toBe(400);
      expect(service.lines.some((line) => line.includes('unterminated'))).toBe(false);
    });
  });
});
