// The page shell: the HTML document that loads the page bundle's entry module
// and style sheet from /assets/.
import { BundleError, type BundleEntry } from '../bundle';
import { sendText } from '../http';
import { notFound, type RouteModule, type RouteRequest } from '../server';

// A space address: "/s/" + 1 to 40 of a-z, 0-9 and "-".
export const SLUG = /^[a-z0-9-]{1,40}$/u;

export const SHELL_SCRIPT_PATH = '/dev/shell-script.js';

// Pages of the app besides the spaces: space creation, and the hub pages with
// the paths below them (a few levels deep).
export const APP_PAGES = ['/create'] as const;
export const HUB_ROOTS = ['/updates', '/docs', '/achievements', '/collection', '/profile', '/team'] as const;
const HUB_DEPTH = 3;

function escapeAttribute(text: string): string {
  return text.replace(/[&<>"']/gu, (ch) => `&#${ch.charCodeAt(0)};`);
}

export function renderShell(entry: BundleEntry, options: { readonly shellScript: boolean }): string {
  const lines = [
    '<!doctype html>',
    '<html lang="en">',
    '<head>',
    '<meta charset="utf-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    '<title>Zarn</title>',
    // No favicon yet; this keeps the browser from asking for /favicon.ico.
    '<link rel="icon" href="data:,">',
  ];
  // A classic script runs before the deferred entry module, so test support
  // sees the page from its start.
  if (options.shellScript) lines.push(`<script src="${SHELL_SCRIPT_PATH}"></script>`);
  lines.push(`<script type="module" crossorigin src="/${escapeAttribute(entry.file)}"></script>`);
  for (const css of entry.css) lines.push(`<link rel="stylesheet" crossorigin href="/${escapeAttribute(css)}">`);
  lines.push('</head>', '<body>', '<div id="root"></div>', '</body>', '</html>', '');
  return lines.join('\n');
}

export const shellRoutes: RouteModule = (router, { bundle, shellScript }) => {
  const serveShell = ({ res }: Pick<RouteRequest, 'res'>) => {
    let entry: BundleEntry;
    try {
      entry = bundle.entry();
    } catch (error) {
      if (!(error instanceof BundleError)) throw error;
      console.error(`zarn service: ${error.message}`);
      sendText(res, 503, 'The page bundle is not built: run npm run build\n', { 'Cache-Control': 'no-store' });
      return;
    }
    const html = renderShell(entry, { shellScript: shellScript !== undefined });
    res.writeHead(200, {
      'Content-Type': 'text/html; charset=utf-8',
      'Content-Length': Buffer.byteLength(html),
      // The page compares its build with a fresh shell to notice new builds.
      'Cache-Control': 'no-store',
      'X-Content-Type-Options': 'nosniff',
      'Referrer-Policy': 'same-origin',
    });
    res.end(html);
  };

  router.get('/', serveShell);
  for (const page of APP_PAGES) router.get(page, serveShell);
  for (const root of HUB_ROOTS) {
    let pattern: string = root;
    router.get(pattern, serveShell);
    for (let depth = 1; depth <= HUB_DEPTH; depth++) {
      pattern += `/:part${depth}`;
      router.get(pattern, serveShell);
    }
  }
  router.get('/s/:slug', (request) => {
    if (!SLUG.test(request.params['slug'] ?? '')) {
      notFound(request);
      return;
    }
    serveShell(request);
  });
};
