// What the composer needs from the browser: DOM canvases, fetched JSON and
// pictures, WebCrypto digests, and a worker to compose looks in. The
// manifest and the pictures are shared by every composer on the page, so
// each is fetched once per page.
import type { ComposerOptions } from './characterSource';
import { ComposePool, type WorkerLike } from './composeJobs';
import { decode, fetchBytes, fetchPicture } from './fetchPicture';
import { manifestLoader } from './manifest';
import type { PaintCanvas, Picture, TextureKit } from './paint';

function domCanvas(width: number, height: number): PaintCanvas {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  return canvas;
}

async function fetchJson(url: string): Promise<unknown> {
  const answer = await fetch(url, { credentials: 'same-origin' });
  if (!answer.ok) throw new Error(`${url}: ${answer.status}`);
  return answer.json() as Promise<unknown>;
}

const pictures = new Map<string, Promise<Picture | null>>();

function picture(url: string): Promise<Picture | null> {
  let loading = pictures.get(url);
  if (loading === undefined) {
    loading = fetchPicture(url).catch(() => null);
    pictures.set(url, loading);
  }
  return loading;
}

async function digest(bytes: ArrayBuffer): Promise<string> {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

const pageManifest = manifestLoader(fetchJson);

// The page's composing worker, where the browser can draw in one. One:
// each worker decodes and keeps part pictures of its own (whole sheets of
// about 9 MB), and one keeps the page's memory as it was while the main
// thread stays free.
const composePool =
  typeof Worker === 'function' && typeof OffscreenCanvas === 'function'
    ? new ComposePool(() => new Worker(new URL('./composeWorker.ts', import.meta.url), { type: 'module' }) as unknown as WorkerLike, 1)
    : null;

/** The composer's options on this page, with the given texture kit. */
export function browserOptions(kit: TextureKit, options: Partial<ComposerOptions> = {}): ComposerOptions {
  return {
    createCanvas: domCanvas,
    kit,
    fetchJson,
    loadManifest: pageManifest,
    picture,
    collections: new Map(),
    collectionDeps: {
      fetchBytes,
      decode,
      digest,
      sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    },
    studioLook: () => document.documentElement.dataset.theme !== 'classic',
    baseVersion: '',
    actor: () => undefined,
    defer: (callback) => {
      setTimeout(callback, 0);
    },
    pause: () => new Promise((resolve) => setTimeout(resolve, 0)),
    ...(composePool === null ? {} : { offThread: (manifest, slots) => composePool.compose(manifest, slots) }),
    ...options,
  };
}
