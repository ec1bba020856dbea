// A composer wired to fixtures: JSON and pictures from tables, collection
// sheets from a table of bytes, and a log of every address asked for.
import { AvatarComposer, type ComposerOptions } from '../characterSource';
import { readCatalogue } from '../collections';
import type { Picture } from '../paint';
import { fakeKit, napiCanvas } from './fixtures';

export interface Fixture {
  json?: Record<string, unknown>;
  pictures?: Record<string, Picture>;
  /** Collection sheet bytes by file name; a missing file fails to download. */
  sheets?: Record<string, Uint8Array<ArrayBuffer>>;
  catalogue?: Record<string, unknown>;
  actors?: Record<string, unknown>;
  studio?: boolean;
  /** Keeps downloads pending until released (to count those in flight). */
  hold?: boolean;
}

export async function sha256(bytes: Uint8Array<ArrayBuffer> | ArrayBuffer): Promise<string> {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** A collection entry with idle, walk and run of one 256-pixel frame per facing. */
export async function collectionEntry(
  kind: 'outfit' | 'pet',
  id: string,
  bytes: Uint8Array<ArrayBuffer>,
  extra: Record<string, unknown> = {},
) {
  const frames = [[[0, 0, 256, 256, 0, 0]], [[0, 0, 256, 256, 0, 0]], [[0, 0, 256, 256, 0, 0]], [[0, 0, 256, 256, 0, 0]]];
  const action = { fps: 8, loop: true, frames };
  return {
    kind,
    id,
    file: `${kind}-${id}.png`,
    sha256: await sha256(bytes),
    size: bytes.length,
    actions: { idle: action, walk: action, run: action, wave: { fps: 8, loop: false, frames } },
    ...extra,
  };
}

export function makeComposer(fixture: Fixture, overrides: Partial<ComposerOptions> = {}) {
  const requests: string[] = [];
  const released: (() => void)[] = [];
  let inFlight = 0;
  // Downloads and digests not finished yet, so tests can wait for the loader to go quiet.
  let working = 0;
  const tracked = async <T>(work: () => Promise<T>): Promise<T> => {
    working += 1;
    try {
      return await work();
    } finally {
      working -= 1;
    }
  };
  let mostInFlight = 0;
  const kit = fakeKit();
  const composer = new AvatarComposer({
    createCanvas: napiCanvas,
    kit,
    fetchJson: (url) => {
      requests.push(url);
      const body = fixture.json?.[url];
      return body === undefined ? Promise.reject(new Error('404')) : Promise.resolve(body);
    },
    picture: (url) => {
      requests.push(url);
      return Promise.resolve(fixture.pictures?.[url.replace(/\?v=.*$/u, '')] ?? null);
    },
    collections: readCatalogue(fixture.catalogue ?? {}),
    collectionDeps: {
      fetchBytes: (url) =>
        tracked(async () => {
          requests.push(url);
          inFlight += 1;
          mostInFlight = Math.max(mostInFlight, inFlight);
          if (fixture.hold === true) await new Promise<void>((resolve) => released.push(resolve));
          inFlight -= 1;
          const file = decodeURIComponent(url.replace('/art/office-collections/', '').replace(/\?v=.*$/u, ''));
          const bytes = fixture.sheets?.[file];
          if (bytes === undefined) throw new Error('404');
          return bytes.slice().buffer;
        }),
      decode: () => Promise.resolve({ width: 256, height: 256 } as unknown as Picture),
      digest: (bytes) => tracked(() => sha256(bytes)),
      sleep: () => Promise.resolve(),
    },
    studioLook: () => fixture.studio ?? true,
    baseVersion: 'base1',
    actor: (name) => fixture.actors?.[name],
    defer: (callback) => {
      setTimeout(callback, 0);
    },
    ...overrides,
  });
  return {
    composer,
    kit,
    requests,
    release: () => {
      for (const resolve of released.splice(0)) resolve();
    },
    mostInFlight: () => mostInFlight,
    /** Waits until no download or digest is running (held downloads excepted) and zero-delay timers have run. */
    settle: async () => {
      for (let round = 0; round < 400; round += 1) {
        await new Promise((resolve) => setTimeout(resolve, 2));
        if (working - released.length <= 0 && round > 0) break;
      }
      await new Promise((resolve) => setTimeout(resolve, 2));
    },
  };
}
