import { describe, expect, it, vi } from 'vitest';
import { CACHE_BYTES, CACHE_ENTRIES } from './collections';
import { PIXEL_CELL } from './pixelFigure';
import { collectionEntry, makeComposer } from './test/composer';

const bytesOf = (seed: number) => new Uint8Array([seed, seed + 1, seed + 2]);

async function outfits(count: number) {
  const catalogue: Record<string, unknown> = {};
  const sheets: Record<string, Uint8Array<ArrayBuffer>> = {};
  for (let index = 0; index < count; index += 1) {
    const bytes = bytesOf(index);
    catalogue[`outfit:o${index}`] = await collectionEntry('outfit', `o${index}`, bytes);
    sheets[`outfit-o${index}.png`] = bytes;
  }
  return { catalogue, sheets };
}

describe('loading collection items', () => {
  it('refuses a sheet whose digest does not match, shows the pixel figure and does not ask again', async () => {
    const good = bytesOf(1);
    const { composer, requests, settle } = makeComposer({
      catalogue: { 'outfit:frog': await collectionEntry('outfit', 'frog', good) },
      sheets: { 'outfit-frog.png': bytesOf(2) },
    });
    composer.enableCollections(true);
    expect(composer.characterFor({ co: 'frog' }, false).animations.size).toBe(0);
    await settle();
    expect(composer.collections.state('outfit', 'frog')).toBe('failed');
    expect(composer.characterFor({ co: 'frog' }, false).cell).toStrictEqual(PIXEL_CELL);
    expect(await composer.collections.wait('outfit', 'frog')).toBe(false);
    expect(requests.filter((url) => url.startsWith('/art/office-collections/'))).toHaveLength(1);
  });

  it('tries a failing sheet three times, remembers the failure, and loads again only when retried', async () => {
    const bytes = bytesOf(7);
    const sheets: Record<string, Uint8Array<ArrayBuffer>> = {};
    const corgi = await collectionEntry('pet', 'corgi', bytes);
    const { composer, requests, settle } = makeComposer({ catalogue: { 'pet:corgi': corgi }, sheets });
    composer.enableCollections(true);
    composer.collectionCharacter('pet', 'corgi');
    await settle();
    expect(composer.collections.state('pet', 'corgi')).toBe('failed');
    composer.collectionCharacter('pet', 'corgi');
    await settle();
    const sheetUrl = `/art/office-collections/pet-corgi.png?v=${corgi.sha256.slice(0, 16)}`;
    expect(requests).toStrictEqual([sheetUrl, sheetUrl, sheetUrl]);

    sheets['pet-corgi.png'] = bytes;
    composer.collections.retry('pet', 'corgi');
    expect(await composer.collections.wait('pet', 'corgi')).toBe(true);
    expect(composer.collectionCharacter('pet', 'corgi')?.worldWidth).toBe(40);
    expect(requests).toHaveLength(4);
  });

  it('gives up waiting for an item after 2.5 seconds, and answers at once for one that is loaded', async () => {
    const { catalogue, sheets } = await outfits(1);
    const slow = makeComposer({ catalogue, sheets, hold: true });
    vi.useFakeTimers();
    try {
      let answer: boolean | undefined;
      void slow.composer.collections.wait('outfit', 'o0', true).then((loaded) => {
        answer = loaded;
      });
      await vi.advanceTimersByTimeAsync(2499);
      expect(answer).toBeUndefined();
      await vi.advanceTimersByTimeAsync(1);
      expect(answer).toBe(false);
    } finally {
      vi.useRealTimers();
    }
    const quick = makeComposer({ catalogue, sheets });
    expect(await quick.composer.collections.wait('outfit', 'o0', true)).toBe(true);
    expect(await quick.composer.collections.wait('outfit', 'missing', true)).toBe(false);
  });

  it('downloads at most two items at a time', async () => {
    const { catalogue, sheets } = await outfits(5);
    const fixture = makeComposer({ catalogue, sheets, hold: true });
    fixture.composer.enableCollections(true);
    for (let index = 0; index < 5; index += 1) fixture.composer.collectionCharacter('outfit', `o${index}`);
    await fixture.settle();
    expect(fixture.requests).toHaveLength(2);
    expect(fixture.composer.collections.state('outfit', 'o4')).toBe('queued');
    for (let round = 0; round < 3; round += 1) {
      fixture.release();
      await fixture.settle();
    }
    expect(fixture.mostInFlight()).toBe(2);
    expect([0, 1, 2, 3, 4].map((index) => fixture.composer.collections.state('outfit', `o${index}`))).toStrictEqual(
      Array(5).fill('loaded'),
    );
  });

  it('keeps at most 16 items, dropping the least recently used one that nobody holds', async () => {
    const { catalogue, sheets } = await outfits(CACHE_ENTRIES + 2);
    const { composer, kit, settle } = makeComposer({ catalogue, sheets });
    composer.enableCollections(true);
    const release = composer.collections.hold('outfit', 'o0');
    for (let index = 1; index <= CACHE_ENTRIES; index += 1) {
      composer.collectionCharacter('outfit', `o${index}`);
      await settle();
    }
    const states = () => Array.from({ length: CACHE_ENTRIES + 2 }, (_, index) => composer.collections.state('outfit', `o${index}`));
    // o0 is held, so o1 (the oldest unheld) went when the 17th item arrived.
    expect(states().slice(0, 3)).toStrictEqual(['loaded', 'idle', 'loaded']);
    expect(states().filter((state) => state === 'loaded')).toHaveLength(CACHE_ENTRIES);
    expect(kit.destroyed).toBe(1);
    release();
    expect(composer.collections.state('outfit', 'o0')).toBe('loaded');
    composer.collectionCharacter('outfit', `o${CACHE_ENTRIES + 1}`);
    await settle();
    expect(composer.collections.state('outfit', 'o0')).toBe('idle');
    expect(composer.collections.bytes()).toBe(CACHE_ENTRIES * 256 * 256 * 4);
    expect(CACHE_BYTES).toBe(50331648);
  });
});
