// The files of the art program's output folder, as the art routes hand them
// out: only names made of plain segments, only files that really lie inside
// the folder (a symbolic link may point elsewhere inside it, never out), and
// each file read once and kept in memory, by the name it was asked for,
// until what the name resolves to, its modification time or its size
// changes. The whole output is a few megabytes.
import { createHash } from 'node:crypto';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';

export const ART_CONTENT_TYPES: ReadonlyMap<string, string> = new Map([
  ['.png', 'image/png'],
  ['.jpg', 'image/jpeg'],
  ['.json', 'application/json'],
  ['.svg', 'image/svg+xml'],
]);
// The review page is the one document.
export const REVIEW_CONTENT_TYPES: ReadonlyMap<string, string> = new Map([...ART_CONTENT_TYPES, ['.html', 'text/html; charset=utf-8']]);

// One raw path segment: letters, digits, "_", "-" and inner dots. Nothing is
// percent-decoded, so "%2e%2e", "%2f", "%5c", a backslash or NUL never name
// anything, and a leading dot rules out ".." and hidden files.
const SEGMENT = /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,127}$/u;

export function isPlainSegment(segment: string): boolean {
  return SEGMENT.test(segment);
}

export interface ArtFile {
  readonly body: Buffer;
  readonly type: string;
  // The content's SHA-256 in hex.
  readonly sha256: string;
  readonly etag: string;
}

interface Kept extends ArtFile {
  // The file a name resolved to, which a link may change.
  readonly real: string;
  readonly mtimeMs: number;
  readonly size: number;
}

function missing(error: unknown): boolean {
  const code = (error as NodeJS.ErrnoException | null)?.code;
  return code === 'ENOENT' || code === 'ENOTDIR' || code === 'ELOOP' || code === 'EACCES';
}

export class ArtFolder {
  private readonly kept = new Map<string, Kept>();
  // Parsed fields by content hash, so a large table is parsed once.
  private readonly fields = new Map<string, string | null>();
  // The folder's own real path, once it exists.
  private realRoot: string | null = null;

  constructor(readonly root: string) {}

  // The file named by `segments` below the folder, or null when there is no
  // such file of a served type inside it.
  async read(segments: readonly string[], types = ART_CONTENT_TYPES): Promise<ArtFile | null> {
    if (segments.length === 0 || !segments.every(isPlainSegment)) return null;
    const type = types.get(extname(segments[segments.length - 1] ?? ''));
    if (type === undefined) return null;
    const named = join(this.root, ...segments);
    let real: string;
    let mtimeMs: number;
    let size: number;
    try {
      // The file is resolved each time, since a link inside the folder may
      // change; the folder may appear after the service starts.
      const root = (this.realRoot ??= await realpath(this.root));
      real = await realpath(named);
      if (!real.startsWith(root + sep)) return null;
      const info = await stat(real);
      if (!info.isFile()) return null;
      ({ mtimeMs, size } = info);
    } catch (error) {
      if (missing(error)) return null;
      throw error;
    }
    const known = this.kept.get(named);
    if (known && known.real === real && known.mtimeMs === mtimeMs && known.size === size) return known;
    let body: Buffer;
    try {
      body = await readFile(real);
    } catch (error) {
      if (missing(error)) return null;
      throw error;
    }
    const sha256 = createHash('sha256').update(body).digest('hex');
    const file: Kept = { body, type, sha256, etag: `"${sha256.slice(0, 32)}"`, real, mtimeMs, size };
    this.kept.set(named, file);
    return file;
  }

  // A JSON file's string field, or null when the file or the field is missing.
  async field(segments: readonly string[], name: string): Promise<string | null> {
    const file = await this.read(segments);
    if (!file) return null;
    const key = `${file.sha256} ${name}`;
    const known = this.fields.get(key);
    if (known !== undefined) return known;
    let value: unknown;
    try {
      value = (JSON.parse(file.body.toString('utf8')) as Record<string, unknown> | null)?.[name];
    } catch {
      value = null;
    }
    const found = typeof value === 'string' ? value : null;
    this.fields.set(key, found);
    return found;
  }
}
