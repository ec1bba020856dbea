// The built page bundle (web/bundle): the entry module and style sheets named
// by Vite's manifest, and the files of its assets directory.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';

export interface BundleEntry {
  // Paths relative to the bundle root, e.g. "assets/index-AbC123.js".
  readonly file: string;
  readonly css: readonly string[];
}

export class BundleError extends Error {}

// The entry and its style sheets must be plain files in assets/.
const ASSET_PATH = /^assets\/[A-Za-z0-9._~!$&()*+,;=:@-]+$/u;

export function entryFromManifest(manifest: unknown): BundleEntry {
  if (typeof manifest !== 'object' || manifest === null) throw new BundleError('manifest is not a JSON object');
  const chunks = Object.entries(manifest as Record<string, unknown>);
  const entries = chunks.filter(
    ([, chunk]) => typeof chunk === 'object' && chunk !== null && (chunk as { isEntry?: unknown }).isEntry === true,
  );
  // The page has one entry, index.html; prefer it should a build ever add more.
  const picked = entries.find(([key]) => key === 'index.html') ?? (entries.length === 1 ? entries[0] : undefined);
  if (!picked)
    throw new BundleError(entries.length === 0 ? 'manifest has no entry' : 'manifest has several entries and none is index.html');
  const chunk = picked[1] as { file?: unknown; css?: unknown };
  if (typeof chunk.file !== 'string' || !ASSET_PATH.test(chunk.file)) {
    throw new BundleError(`entry file ${JSON.stringify(chunk.file)} is not a file under assets/`);
  }
  const css = chunk.css ?? [];
  if (!Array.isArray(css) || !css.every((path): path is string => typeof path === 'string' && ASSET_PATH.test(path))) {
    throw new BundleError('entry css is not a list of files under assets/');
  }
  return { file: chunk.file, css };
}

interface Cached<T> {
  readonly key: string;
  readonly value: T;
}

function statKey(path: string): string {
  const s = statSync(path);
  return `${s.ino}:${s.size}:${s.mtimeMs}`;
}

export class Bundle {
  readonly assetsDir: string;
  readonly manifestPath: string;
  private entryCache: Cached<BundleEntry> | undefined;
  private assetCache: Cached<ReadonlySet<string>> | undefined;

  constructor(readonly dir: string) {
    this.assetsDir = join(dir, 'assets');
    this.manifestPath = join(dir, '.vite', 'manifest.json');
  }

  // Re-read whenever the manifest changes, so a rebuild needs no restart.
  entry(): BundleEntry {
    let key: string;
    try {
      key = statKey(this.manifestPath);
    } catch {
      throw new BundleError(`no page bundle manifest at ${this.manifestPath} (run npm run build)`);
    }
    if (this.entryCache?.key !== key) {
      let manifest: unknown;
      try {
        manifest = JSON.parse(readFileSync(this.manifestPath, 'utf8'));
      } catch (error) {
        throw new BundleError(`cannot read ${this.manifestPath}: ${String(error)}`);
      }
      this.entryCache = { key, value: entryFromManifest(manifest) };
    }
    return this.entryCache.value;
  }

  // The regular files directly in assets/; a request may name only these.
  assetNames(): ReadonlySet<string> {
    let key: string;
    try {
      key = statKey(this.assetsDir);
    } catch {
      return new Set();
    }
    if (this.assetCache?.key !== key) {
      const names = readdirSync(this.assetsDir, { withFileTypes: true })
        .filter((entry) => entry.isFile())
        .map((entry) => entry.name);
      this.assetCache = { key, value: new Set(names) };
    }
    return this.assetCache.value;
  }
}
