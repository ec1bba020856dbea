import { createHash } from 'node:crypto';
import { mkdirSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { artRoutes, IMMUTABLE, REVALIDATE } from '../../src/routes/art';
import { listen, Router, type RunningServer, type ServiceContext } from '../../src/server';
import { raw, tempDir, writeTree } from '../testing/helpers';

const FILES: Readonly<Record<string, string>> = {
  'art/models/objects.png': 'base objects',
  'art/models/floors.png': 'base floors',
  'art/models/table.json': '{"version":"base0001"}',
  'art/models/lavender/objects.png': 'lavender objects',
  'art/models/lavender/table.json': '{"version":"lav00002"}',
  'art/studio-furniture.png': 'studio',
  'art/avatar/manifest.json': '{"version":"parts-3"}',
  'art/avatar/parts/hair/bob.png': 'bob hair',
  'art/office-collections/outfit-frog.png': 'frog outfit',
  'art/activity-icons/terminal.svg': '<svg xmlns="http://www.w3.org/2000/svg"/>',
  'art/activity-icons/dota2.jpg': 'jpeg bytes',
  'art/review/index.html': '<!doctype html><title>Art review</title>',
  'art/review/base-seating.png': 'seating sheet',
  'art/source-hash': 'abc',
  'art/model-sizes.json': '{}',
  'art/models/notes.txt': 'not art',
  'art/models/page.html': '<script>not art</script>',
  'secret.png': 'outside the art folder',
};

const sha16 = (text: string) => createHash('sha256').update(text).digest('hex').slice(0, 16);

async function serve(artDir: string | undefined, dev: boolean): Promise<RunningServer> {
  const router = new Router();
  artRoutes(artDir)(router, { dev } as ServiceContext);
  return listen(router, () => {}, { host: '127.0.0.1', port: 0 });
}

describe('art addresses', () => {
  const dir = tempDir();
  const art = join(dir.path, 'art');
  let server: RunningServer;
  let port: number;
  const get = (path: string, headers: Record<string, string> = {}) => raw(port, 'GET', path, undefined, headers);

  beforeAll(async () => {
    writeTree(dir.path, FILES);
    mkdirSync(join(art, 'models', 'folder.png'));
    symlinkSync(join(dir.path, 'secret.png'), join(art, 'models', 'escape.png'));
    symlinkSync(join(dir.path), join(art, 'models', 'up'));
    symlinkSync('objects.png', join(art, 'models', 'alias.png'));
    symlinkSync('objects.png', join(art, 'models', 'alias.json'));
    server = await serve(art, true);
    port = server.port;
  });
  afterAll(async () => {
    await server.close();
    dir.remove();
  });

  it.each([
    ['/art/studio-furniture.png', 'image/png', 'studio', REVALIDATE],
    ['/art/models/objects.png?v=base0001', 'image/png', 'base objects', IMMUTABLE],
    ['/art/models/floors.png', 'image/png', 'base floors', REVALIDATE],
    // A version that does not name these bytes must not pin them for a year.
    ['/art/models/objects.png?v=lav00002', 'image/png', 'base objects', REVALIDATE],
    ['/art/models/objects.png?v=', 'image/png', 'base objects', REVALIDATE],
    ['/art/models/lavender/objects.png?v=lav00002', 'image/png', 'lavender objects', IMMUTABLE],
    ['/art/models/lavender/objects.png?v=base0001', 'image/png', 'lavender objects', REVALIDATE],
    ['/art/models/table.json', 'application/json', '{"version":"base0001"}', REVALIDATE],
    ['/art/models/alias.json', 'application/json', 'base objects', REVALIDATE],
    ['/art/models/alias.png?v=base0001', 'image/png', 'base objects', IMMUTABLE],
    ['/art/avatar/manifest.json', 'application/json', '{"version":"parts-3"}', REVALIDATE],
    ['/art/avatar/parts/hair/bob.png?v=parts-3', 'image/png', 'bob hair', IMMUTABLE],
    [`/art/office-collections/outfit-frog.png?v=${sha16('frog outfit')}`, 'image/png', 'frog outfit', IMMUTABLE],
    ['/art/office-collections/outfit-frog.png?v=0000000000000000', 'image/png', 'frog outfit', REVALIDATE],
    ['/activity-icons/terminal.svg', 'image/svg+xml', '<svg xmlns="http://www.w3.org/2000/svg"/>', REVALIDATE],
    ['/activity-icons/dota2.jpg', 'image/jpeg', 'jpeg bytes', REVALIDATE],
  ])('%s answers %s with %j, cached as %s', async (path, type, body, cache) => {
    const res = await get(path);
    expect(res.status).toBe(200);
    expect(res.headers['content-type']).toBe(type);
    expect(res.text()).toBe(body);
    expect(res.headers['cache-control']).toBe(cache);
    expect(res.headers['etag']).toMatch(/^"[0-9a-f]{32}"$/u);
    expect(res.headers['x-content-type-options']).toBe('nosniff');
  });

  it.each([
    ['unknown pack', '/art/models/velvet/objects.png'],
    ['unknown sheet', '/art/models/walls.png'],
    ['unknown icon', '/activity-icons/unknown.svg'],
    ['parent segment', '/art/models/../../secret.png'],
    ['parent segment at the top', '/art/../secret.png'],
    ['encoded dots', '/art/models/%2e%2e/%2e%2e/secret.png'],
    ['encoded slash', '/art/models%2fobjects.png'],
    ['encoded slash, lower and upper', '/art/models/..%2F..%2Fsecret.png'],
    ['encoded backslash', '/art/models%5cobjects.png'],
    ['backslash', '/art/models\\objects.png'],
    ['encoded NUL', '/art/models/objects.png%00.png'],
    ['absolute path', '/art//etc/passwd'],
    ['empty segment', '/art/models//objects.png'],
    ['link out of the folder', '/art/models/escape.png'],
    ['through a linked folder out of it', '/art/models/up/secret.png'],
    ['a folder', '/art/models/folder.png'],
    ['an unserved type', '/art/models/notes.txt'],
    ['a document outside the review', '/art/models/page.html'],
    ['hidden name', '/art/models/.objects.png'],
    ['the bookkeeping of the folder', '/art/source-hash'],
    ['the size table', '/art/model-sizes.json'],
    ['review sheets under /art/', '/art/review/base-seating.png'],
    ['icons under /art/', '/art/activity-icons/terminal.svg'],
    ['deeper than any art address', '/art/avatar/parts/hair/x/bob.png'],
  ])('%s: %s is not found', async (_name, path) => {
    const res = await get(path);
    expect(res.status).toBe(404);
    expect(res.text()).not.toContain('outside the art folder');
  });

  it('answers 304 to a matching If-None-Match and the picture to any other', async () => {
    const first = await get('/art/models/objects.png?v=base0001');
    const etag = String(first.headers['etag']);
    for (const [header, status] of [
      [etag, 304],
      [`"other", ${etag}`, 304],
      [`W/${etag}`, 304],
      ['*', 304],
      ['"other"', 200],
    ] as const) {
      const res = await get('/art/models/objects.png?v=base0001', { 'If-None-Match': header });
      expect([header, res.status]).toEqual([header, status]);
      expect(res.headers['etag']).toBe(etag);
      expect(res.headers['cache-control']).toBe(IMMUTABLE);
      if (status === 304) expect(res.body.length).toBe(0);
    }
  });

  it('serves new bytes and a new ETag once a file is rewritten', async () => {
    const path = join(art, 'models', 'floors.png');
    const before = await get('/art/models/floors.png');
    writeFileSync(path, 'new floors!');
    // A later modification time, whatever the file system's resolution.
    utimesSync(path, new Date(Date.now() + 5000), new Date(Date.now() + 5000));
    const after = await get('/art/models/floors.png', { 'If-None-Match': String(before.headers['etag']) });
    expect(after.status).toBe(200);
    expect(after.text()).toBe('new floors!');
    expect(after.headers['etag']).not.toBe(before.headers['etag']);
  });

  it('keeps a version that named the bytes once, and takes a new one when the table gives it', async () => {
    const table = join(art, 'models', 'lavender', 'table.json');
    const cacheOf = async (v: string) => (await get(`/art/models/lavender/objects.png?v=${v}`)).headers['cache-control'];
    expect(await cacheOf('lav00002')).toBe(IMMUTABLE);
    expect(await cacheOf('lav00003')).toBe(REVALIDATE);
    // Only the floors changed: the objects sheet's bytes are the same under both versions.
    writeFileSync(table, '{"version":"lav00003"}');
    utimesSync(table, new Date(Date.now() + 5000), new Date(Date.now() + 5000));
    expect(await cacheOf('lav00003')).toBe(IMMUTABLE);
    expect(await cacheOf('lav00002')).toBe(IMMUTABLE);
    expect(await cacheOf('lav00004')).toBe(REVALIDATE);
  });

  it('answers HEAD with the headers alone and refuses other methods', async () => {
    const head = await raw(port, 'HEAD', '/art/studio-furniture.png');
    expect(head.status).toBe(200);
    expect(head.headers['content-length']).toBe(String('studio'.length));
    expect(head.body.length).toBe(0);
    for (const method of ['POST', 'PUT', 'DELETE']) {
      expect((await raw(port, method, '/art/studio-furniture.png', 'x')).status).toBe(405);
    }
  });

  it('shows the review at /dev/art/ to this machine only', async () => {
    const bare = await get('/dev/art');
    expect([bare.status, bare.headers['location']]).toEqual([301, '/dev/art/']);
    const index = await get('/dev/art/');
    expect([index.status, index.headers['content-type'], index.text()]).toEqual([
      200,
      'text/html; charset=utf-8',
      FILES['art/review/index.html'],
    ]);
    const sheet = await get('/dev/art/base-seating.png');
    expect([sheet.status, sheet.text()]).toEqual([200, 'seating sheet']);
    expect((await get('/dev/art/source-hash')).status).toBe(404);
    expect((await get('/dev/art/%2e%2e')).status).toBe(404);
    expect((await get('/dev/art/', { Host: 'example.test' })).status).toBe(403);
  });

  it('has no review outside development mode', async () => {
    const plain = await serve(art, false);
    try {
      for (const path of ['/dev/art', '/dev/art/', '/dev/art/base-seating.png'])
        expect((await raw(plain.port, 'GET', path)).status).toBe(404);
      expect((await raw(plain.port, 'GET', '/art/studio-furniture.png')).status).toBe(200);
    } finally {
      await plain.close();
    }
  });

  it('answers 404 while the folder is missing and serves it once it is there', async () => {
    const later = join(dir.path, 'later');
    const waiting = await serve(later, true);
    try {
      expect((await raw(waiting.port, 'GET', '/art/studio-furniture.png')).status).toBe(404);
      expect((await raw(waiting.port, 'GET', '/dev/art/')).status).toBe(404);
      writeTree(later, { 'studio-furniture.png': 'drawn later' });
      expect((await raw(waiting.port, 'GET', '/art/studio-furniture.png')).text()).toBe('drawn later');
    } finally {
      await waiting.close();
    }
  });

  it('answers 404 everywhere with no art folder at all', async () => {
    const none = await serve(undefined, true);
    try {
      for (const path of ['/art/studio-furniture.png', '/activity-icons/terminal.svg', '/dev/art/']) {
        expect((await raw(none.port, 'GET', path)).status).toBe(404);
      }
    } finally {
      await none.close();
    }
  });
});
