import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { downloadRoutes } from '../../src/routes/downloads';
import { listen, Router, type RunningServer } from '../../src/server';

function get(port: number, path: string): Promise<{ status: number; type: string | undefined; body: Buffer }> {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, method: 'GET', path, agent: false }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('end', () => {
        resolve({ status: res.statusCode ?? 0, type: res.headers['content-type'], body: Buffer.concat(chunks) });
      });
      res.on('error', reject);
    });
    req.on('error', reject);
    req.end();
  });
}

async function serve(releasesDir: string | undefined): Promise<RunningServer> {
  const router = new Router();
  downloadRoutes(releasesDir)(router, undefined as never);
  return listen(router, () => {}, { host: '127.0.0.1', port: 0 });
}

describe('update downloads', () => {
  let root: string;
  let server: RunningServer;
  const installer = Buffer.alloc(300_000, 7);
  const manifest = '{"version":"0.2.7","size":300000,"sha256":"00","signature":"00"}';

  beforeAll(async () => {
    root = mkdtempSync(join(tmpdir(), 'zarn-releases-'));
    mkdirSync(join(root, 'update'), { recursive: true });
    mkdirSync(join(root, 'windows', '0.2.7'), { recursive: true });
    writeFileSync(join(root, 'update', 'windows-x64.json'), manifest);
    writeFileSync(join(root, 'windows', '0.2.7', 'Zarn-Setup-Windows-x64.exe'), installer);
    writeFileSync(join(root, 'secret.txt'), 'not a release');
    server = await serve(root);
  });
  afterAll(async () => {
    await server.close();
    rmSync(root, { recursive: true, force: true });
  });

  it('serves the manifest as written', async () => {
    const res = await get(server.port, '/downloads/update/windows-x64.json');
    expect(res.status).toBe(200);
    expect(res.type).toBe('application/json');
    expect(res.body.toString('utf8')).toBe(manifest);
  });

  it('serves the installer of a version byte for byte', async () => {
    const res = await get(server.port, '/downloads/windows/0.2.7/Zarn-Setup-Windows-x64.exe');
    expect(res.status).toBe(200);
    expect(res.body.equals(installer)).toBe(true);
  });

  it.each([
    '/downloads/windows/0.2.8/Zarn-Setup-Windows-x64.exe',
    '/downloads/windows/..%2F..%2Fsecret.txt/Zarn-Setup-Windows-x64.exe',
    '/downloads/windows/%2e%2e/Zarn-Setup-Windows-x64.exe',
    '/downloads/windows/00.2.7/Zarn-Setup-Windows-x64.exe',
    '/downloads/windows/0.2.7/other.exe',
  ])('%s is not found', async (path) => {
    expect((await get(server.port, path)).status).toBe(404);
  });

  it('answers 404 for both without a release folder', async () => {
    const bare = await serve(undefined);
    try {
      expect((await get(bare.port, '/downloads/update/windows-x64.json')).status).toBe(404);
      expect((await get(bare.port, '/downloads/windows/0.2.7/Zarn-Setup-Windows-x64.exe')).status).toBe(404);
    } finally {
      await bare.close();
    }
  });
});
