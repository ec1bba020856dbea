// /assets/<name>: the network side of the page bundle. The desktop host
// answers most of these from its built-in table; whatever it does not have
// (and every ordinary browser) is served from here.
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { notFound, type RouteModule } from '../server';

// The asset table's four types, plus pictures should the build emit any.
export const ASSET_CONTENT_TYPES: ReadonlyMap<string, string> = new Map([
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.woff2', 'font/woff2'],
  ['.wasm', 'application/wasm'],
  ['.png', 'image/png'],
  ['.jpg', 'image/jpeg'],
  ['.jpeg', 'image/jpeg'],
  ['.gif', 'image/gif'],
  ['.webp', 'image/webp'],
  ['.avif', 'image/avif'],
  ['.svg', 'image/svg+xml'],
]);

export const assetRoutes: RouteModule = (router, { bundle }) => {
  router.get('/assets/:name', async (request) => {
    // The raw segment must be exactly a file listed in assets/: no decoding,
    // so neither "..", "%2e%2e" nor an encoded slash can name anything else.
    const name = request.params['name'] ?? '';
    const type = ASSET_CONTENT_TYPES.get(extname(name));
    if (type === undefined || !bundle.assetNames().has(name)) {
      notFound(request);
      return;
    }
    let body: Buffer;
    try {
      body = await readFile(join(bundle.assetsDir, name));
    } catch (error) {
      // Removed by a rebuild since the listing was read.
      if ((error as NodeJS.ErrnoException).code === 'ENOENT') {
        notFound(request);
        return;
      }
      throw error;
    }
    request.res.writeHead(200, {
      'Content-Type': type,
      'Content-Length': body.length,
      'X-Content-Type-Options': 'nosniff',
      // Names carry a content hash.
      'Cache-Control': 'public, max-age=31536000, immutable',
    });
    request.res.end(body);
  });
};
