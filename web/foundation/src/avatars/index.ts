// The avatar composer as the page uses it: DOM canvases, PixiJS textures,
// pictures fetched by the browser and digests from WebCrypto.
import { AvatarComposer, type ComposerOptions } from './characterSource';
import type { CollectionsCatalogue } from './collections';
import type { PaintCanvas, Picture } from './paint';
import { pixiKit } from './pixiKit';

export type { Character, Animation, CharacterFacing, CharacterSource } from './character';
export { AvatarComposer, type ComposerOptions } from './characterSource';
export { readCatalogue, thumbnailUrl, type CollectionEntry, type CollectionKind, type CollectionsCatalogue } from './collections';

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

async function fetchBytes(url: string, timeoutMs: number): Promise<ArrayBuffer> {
  const answer = await fetch(url, { credentials: 'same-origin', signal: AbortSignal.timeout(timeoutMs) });
  if (!answer.ok) throw new Error(`${url}: ${answer.status}`);
  return answer.arrayBuffer();
}

async function decode(bytes: ArrayBuffer): Promise<Picture> {
  return createImageBitmap(new Blob([bytes], { type: 'image/png' }));
}

async function picture(url: string): Promise<Picture | null> {
  try {
    return await decode(await fetchBytes(url, 15_000));
  } catch {
    return null;
  }
}

async function digest(bytes: ArrayBuffer): Promise<string> {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** The page's composer; the caller supplies what only the greeting and the sprite packs know. */
export function createCharacterSource(
  options: Partial<ComposerOptions> & { readonly collections?: CollectionsCatalogue } = {},
): AvatarComposer {
  return new AvatarComposer({
    createCanvas: domCanvas,
    kit: pixiKit,
    fetchJson,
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
    ...options,
  });
}
