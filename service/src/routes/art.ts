// The art the page draws, from the art program's output folder, laid out as
// the addresses are:
//   /art/studio-furniture.png
//   /art/models/<sheet>.png, /art/models/<pack>/<sheet>.png
//   /art/avatar/manifest.json, /art/avatar/parts/<layer>/<file>
//   /art/office-collections/<file>
//   /activity-icons/<file>          (<folder>/activity-icons/)
// and, in development mode, the contact sheets for reviewing it at /dev/art/
// (<folder>/review/).
//
// An address with ?v= naming the bytes it gets (the pack's or manifest's
// version, or the start of the file's SHA-256) may be kept for good; any
// other answer is revalidated with its ETag before use.
import type { ServerResponse } from 'node:http';
import { sendText } from '../http';
import { notFound, type RouteModule, type RouteRequest } from '../server';
import { ArtFolder, REVIEW_CONTENT_TYPES, type ArtFile } from './artFolder';
import { fromThisMachine } from './devLoopback';

export const IMMUTABLE = 'public, max-age=31536000, immutable';
export const REVALIDATE = 'public, no-cache';

// What may follow /art/: the folder's own bookkeeping (source hash, size
// table, review sheets, icons under their own address) is not art.
const ART_AREAS = new Set(['models', 'avatar', 'office-collections', 'studio-furniture.png']);
// The deepest art address: avatar/parts/<layer>/<file>.
const MAX_DEPTH = 4;
export const REVIEW_PATH = '/dev/art/';

// The version a versioned address of this file is expected to carry besides
// its own content hash.
function declaredVersion(folder: ArtFolder, segments: readonly string[]): Promise<string | null> {
  if (segments[0] === 'models') return folder.field([...segments.slice(0, -1), 'table.json'], 'version');
  if (segments[0] === 'avatar' && segments[1] === 'parts') return folder.field(['avatar', 'manifest.json'], 'version');
  return Promise.resolve(null);
}

// A version once seen naming a file's bytes names them for good, whatever
// its table says later; only these pairs are remembered.
class KnownVersions {
  private readonly pairs = new Set<string>();

  async names(folder: ArtFolder, segments: readonly string[], file: ArtFile, v: string): Promise<boolean> {
    const key = `${file.sha256} ${v}`;
    if (this.pairs.has(key)) return true;
    if (v !== file.sha256.slice(0, 16) && v !== (await declaredVersion(folder, segments))) return false;
    // Rebuilds during a long development session add pairs; start over now and then.
    if (this.pairs.size >= 10_000) this.pairs.clear();
    this.pairs.add(key);
    return true;
  }
}

function matchesTag(header: string | undefined, etag: string): boolean {
  if (header === undefined) return false;
  return header.split(',').some((tag) => {
    const t = tag.trim();
    return t === '*' || t === etag || t === `W/${etag}`;
  });
}

function answer(request: RouteRequest, file: ArtFile, cacheControl: string): void {
  const { req, res } = request;
  const headers: Record<string, string | number> = { ETag: file.etag, 'Cache-Control': cacheControl };
  if (matchesTag(req.headers['if-none-match'], file.etag)) {
    res.writeHead(304, headers);
    res.end();
    return;
  }
  headers['Content-Type'] = file.type;
  headers['Content-Length'] = file.body.length;
  headers['X-Content-Type-Options'] = 'nosniff';
  // A picture, never a document that runs scripts.
  if (file.type === 'image/svg+xml') headers['Content-Security-Policy'] = "default-src 'none'; style-src 'unsafe-inline'";
  res.writeHead(200, headers);
  res.end(file.body);
}

function redirect(res: ServerResponse, location: string): void {
  res.writeHead(301, { Location: location, 'Content-Length': 0 });
  res.end();
}

// Every pattern from one to `depth` segments below `prefix`.
function below(prefix: string, depth: number): string[] {
  return Array.from({ length: depth }, (_, i) => `${prefix}/${Array.from({ length: i + 1 }, (__, k) => `:s${k}`).join('/')}`);
}

function segmentsAfter(path: string, prefix: string): string[] {
  return path.slice(prefix.length + 1).split('/');
}

export function artRoutes(artDir: string | undefined): RouteModule {
  return (router, { dev }) => {
    const folder = artDir !== undefined ? new ArtFolder(artDir) : null;
    const versions = new KnownVersions();

    for (const pattern of below('/art', MAX_DEPTH)) {
      router.get(pattern, async (request) => {
        const segments = segmentsAfter(request.path, '/art');
        const file = folder && ART_AREAS.has(segments[0] ?? '') ? await folder.read(segments) : null;
        if (!folder || !file) {
          notFound(request);
          return;
        }
        const v = request.query.get('v');
        const versioned = v !== null && v !== '' && (await versions.names(folder, segments, file, v));
        answer(request, file, versioned ? IMMUTABLE : REVALIDATE);
      });
    }

    router.get('/activity-icons/:name', async (request) => {
      const file = folder ? await folder.read(['activity-icons', request.params['name'] ?? '']) : null;
      if (!file) {
        notFound(request);
        return;
      }
      answer(request, file, REVALIDATE);
    });

    if (!dev) return;
    const review = async (request: RouteRequest, name: string) => {
      if (!fromThisMachine(request.req)) {
        sendText(request.res, 403, 'Forbidden\n');
        return;
      }
      const file = folder ? await folder.read(['review', name], REVIEW_CONTENT_TYPES) : null;
      if (!file) {
        notFound(request);
        return;
      }
      answer(request, file, REVALIDATE);
    };
    router.get('/dev/art', ({ res }) => {
      redirect(res, REVIEW_PATH);
    });
    router.get(REVIEW_PATH, (request) => review(request, 'index.html'));
    router.get(`${REVIEW_PATH}:name`, (request) => review(request, request.params['name'] ?? ''));
  };
}
