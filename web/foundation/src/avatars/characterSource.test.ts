import { describe, expect, it } from 'vitest';
import type { Texture } from 'pixi.js';
import type { Animation, Character } from './character';
import { composeLook } from './compose';
import { MANIFEST_URL, type AvatarManifest } from './manifest';
import { packPixels } from './pack';
import { PIXEL_CELL } from './pixelFigure';
import { SMOOTH_CELL } from './smoothFigure';
import { collectionEntry, makeComposer } from './test/composer';
import { fake, napiCanvas, pictureWith, tinyManifestJson } from './test/fixtures';
import type { Picture } from './paint';

const LOOK = [0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
const frogBytes = new Uint8Array([1, 2, 3, 4]);
const frog = await collectionEntry('outfit', 'frog', frogBytes);

function spikes(): Picture {
  // One opaque pixel in each of the idle, walk and run rows.
  return pictureWith(32, 12, [
    [1, 1, '#a00000'],
    [1, 5, '#a00000'],
    [2, 9, '#a00000'],
  ]) as unknown as Picture;
}

const constructorFixture = () => ({
  json: { [MANIFEST_URL]: tinyManifestJson() },
  pictures: { '/art/avatar/parts/hair/spikes.png': spikes() },
});

describe('the wardrobe picture', () => {
  it('stands the outfit beside the pet at 4.7 times their map sizes, or alone in the middle', async () => {
    const petBytes = new Uint8Array([5, 6]);
    const { composer, kit, settle } = makeComposer({
      catalogue: { 'outfit:frog': frog, 'pet:corgi': await collectionEntry('pet', 'corgi', petBytes) },
      sheets: { 'outfit-frog.png': frogBytes, 'pet-corgi.png': petBytes },
    });
    const drawn: number[][] = [];
    kit.draw = (_paint, _texture, x, y, scale) => {
      drawn.push([x, y, scale].map((n) => Math.round(n * 1000) / 1000));
    };
    const canvas = pictureWith(256, 256, []);
    composer.drawWardrobe(canvas, 'frog', 'corgi', 0);
    expect(drawn).toStrictEqual([]);
    await settle();
    composer.drawWardrobe(canvas, 'frog', 'corgi', 0);
    composer.drawWardrobe(canvas, 'frog', undefined, 0);
    const outfit = (48 * 4.7) / 256;
    const pet = (40 * 4.7) / 256;
    const round = (n: number) => Math.round(n * 1000) / 1000;
    expect(drawn).toStrictEqual([
      [round(86 - 128 * outfit), round(204 - 240 * outfit), round(outfit)],
      [round(184 - 128 * pet), round(213 - 240 * pet), round(pet)],
      [round(128 - 128 * outfit), round(204 - 240 * outfit), round(outfit)],
    ]);
  });
});

describe('choosing a character', () => {
  it('shows the pixel figure for a collection outfit while collections are off, and nothing while it loads once they are on', async () => {
    const { composer, settle } = makeComposer({
      ...constructorFixture(),
      catalogue: { 'outfit:frog': frog },
      sheets: { 'outfit-frog.png': frogBytes },
    });
    const off = composer.characterFor({ co: 'frog', lk: LOOK }, false);
    expect(off.cell).toStrictEqual(PIXEL_CELL);
    await composer.preload([{ lk: LOOK }]);
    expect(composer.characterFor({ co: 'frog', lk: LOOK }, false).cell).toStrictEqual(PIXEL_CELL);

    composer.enableCollections(true);
    expect(composer.characterFor({ co: 'frog' }, false).animations.size).toBe(0);
    await settle();
    expect(composer.characterFor({ co: 'frog' }, false).cell).toStrictEqual([256, 256]);
  });

  it('lets a game character wear its collection outfit with collections off', async () => {
    const { composer, settle } = makeComposer({ catalogue: { 'outfit:frog': frog }, sheets: { 'outfit-frog.png': frogBytes } });
    expect(composer.characterFor({ co: 'frog' }, true).animations.size).toBe(0);
    await settle();
    expect(composer.characterFor({ co: 'frog' }, true).worldWidth).toBe(48);
  });

  it('uses a composed look once ready, the smooth figure until then, and composes each distinct look once', async () => {
    const { composer, requests } = makeComposer(constructorFixture());
    expect(composer.characterFor({ lk: LOOK }, false).cell).toStrictEqual(SMOOTH_CELL);
    composer.characterFor({ lk: LOOK }, false);
    await composer.preload([{ lk: LOOK }]);
    const composed = composer.characterFor({ lk: LOOK }, false);
    expect(composed.cell).toStrictEqual([4, 4]);
    expect(composed).toBe(composer.characterFor({ lk: [...LOOK] }, false));
    expect(requests.filter((url) => url.startsWith('/art/avatar/parts/hair/spikes.png'))).toHaveLength(1);
    expect(requests.filter((url) => url === MANIFEST_URL)).toHaveLength(1);
  });

  // What the page's workers do with a look: compose and pack it with their own canvases and pictures.
  const workerLike = (pictures: Record<string, Picture>) => async (manifest: AvatarManifest, slots: readonly number[]) => {
    const sheet = await composeLook(manifest, slots, {
      createCanvas: napiCanvas,
      picture: (url) => Promise.resolve(pictures[url.replace(/\?v=.*$/u, '')] ?? null),
    });
    const packed = packPixels(sheet, manifest, napiCanvas);
    return { cells: packed.cells, texture: packed.texture as unknown as Picture };
  };

  it.each([
    ['the workers compose it', 'worker', false],
    ['the workers cannot (null)', 'none', true],
    ['the workers fail', 'fails', true],
  ] as const)('composes a look the same wherever it is composed: %s', async (_what, workers, composedHere) => {
    const fixture = constructorFixture();
    const asked: (readonly number[])[] = [];
    const offThread = async (manifest: AvatarManifest, slots: readonly number[]) => {
      asked.push(slots);
      if (workers === 'fails') throw new Error('the worker broke');
      return workers === 'worker' ? workerLike(fixture.pictures)(manifest, slots) : null;
    };
    const { composer, requests } = makeComposer(fixture, { offThread });
    await composer.preload([{ lk: LOOK }]);
    const composed = composer.characterFor({ lk: LOOK }, false);
    expect(composed.cell).toStrictEqual([4, 4]);
    expect([...composed.animations.keys()]).toEqual(['idle', 'walk', 'run']);
    expect(asked).toHaveLength(1);
    expect(asked[0]).toHaveLength(22);
    // The page fetches part pictures only when it composes the look itself.
    expect(requests.some((url) => url.startsWith('/art/avatar/parts/'))).toBe(composedHere);
  });

  it('draws the classic theme with the pixel figure even for a constructor look', async () => {
    const { composer, requests } = makeComposer({ ...constructorFixture(), studio: false });
    await composer.preload([{ lk: LOOK }]);
    expect(composer.characterFor({ lk: LOOK }, false).cell).toStrictEqual(PIXEL_CELL);
    expect(requests).toStrictEqual([]);
  });

  it.each([
    ['fails', {}],
    ['is not a manifest', { [MANIFEST_URL]: { version: 3 } }],
    ['has no usable actions', { [MANIFEST_URL]: tinyManifestJson({ actions: [{ name: 'idle', frames: 1, fps: 1 }] }) }],
  ])('falls back when the manifest %s and never asks for it again', async (_, json) => {
    const { composer, requests } = makeComposer({ json, pictures: constructorFixture().pictures });
    await composer.preload([{ lk: LOOK }, { lk: [1, 1] }]);
    expect(composer.characterFor({ lk: LOOK }, false).cell).toStrictEqual(SMOOTH_CELL);
    expect(composer.characterFor({ lk: [2, 2] }, false).cell).toStrictEqual(SMOOTH_CELL);
    await composer.preload([{ lk: [3] }]);
    expect(requests.filter((url) => url === MANIFEST_URL)).toHaveLength(1);
  });

  it('remembers a supplied outfit sheet that failed and keeps the smooth figure', async () => {
    const idle = { fps: 5, loop: true, frames: [[[0, 0, 144, 208, 0, 0]]] };
    const actors = { human_hoodie: { actions: { idle, walk: idle, run: idle } } };
    const { composer, requests, settle } = makeComposer({ actors });
    expect(composer.characterFor({ os: 7 }, false).cell).toStrictEqual(SMOOTH_CELL);
    await settle();
    expect(composer.characterFor({ os: 7 }, false).cell).toStrictEqual(SMOOTH_CELL);
    expect(requests).toStrictEqual(['/art/models/human_hoodie.png?v=base1']);
  });

  it('uses a supplied outfit sheet once it has loaded', async () => {
    const idle = { fps: 5, loop: true, frames: [[[10, 0, 30, 40, 50, 60]]] };
    const actors = { human_business: { actions: { idle, walk: idle, run: idle } } };
    const sheet = pictureWith(64, 64, []) as unknown as Picture;
    const { composer, settle } = makeComposer({ actors, pictures: { '/art/models/human_business.png': sheet } });
    composer.characterFor({}, false);
    await settle();
    const character = composer.characterFor({}, false);
    expect(character.cell).toStrictEqual([144, 208]);
    const frame = fake(composer.frameOf(character, 'walk', 0, 0, false));
    expect([frame.frame, frame.cell, frame.trim]).toStrictEqual([{ x: 10, y: 0, w: 30, h: 40 }, [144, 208], [50, 60]]);
  });

  it('tells subscribers once per task however many things finished', async () => {
    const { composer, settle } = makeComposer(constructorFixture());
    let calls = 0;
    const stop = composer.subscribe(() => {
      calls += 1;
    });
    await composer.preload([{ lk: LOOK }, { lk: [...LOOK.slice(0, 21), 1] }]);
    composer.enableCollections(true);
    await settle();
    expect(calls).toBe(1);
    stop();
    composer.enableCollections(false);
    await settle();
    expect(calls).toBe(1);
  });
});

function texture(name: string): Texture {
  return { name } as unknown as Texture;
}

function characterWith(animations: Record<string, Animation>): Character {
  return { animations: new Map(Object.entries(animations)), cell: [1, 1], anchor: [0, 0], worldWidth: 1 };
}

const frames = (count: number) => Array.from({ length: count }, (_, index) => texture(`f${index}`));

describe('playing animations', () => {
  const character = characterWith({
    idle: { fps: 1, loop: true, frames: [[texture('idle')]] },
    walk: { fps: 10, loop: true, frames: [frames(4), [texture('left')]] },
    wave: { fps: 8, loop: false, frames: [frames(6)] },
    bow: { fps: 8, loop: false, frames: [frames(3)], durationMs: 500 },
    hop: { fps: 1, loop: true, frames: [frames(3)], frameTimesMs: [0, 50, 400] },
  });
  const { composer } = makeComposer({});
  const name = (action: string, facing: 0 | 1 | 2 | 3, time: number, frozen = false) =>
    (composer.frameOf(character, action, facing, time, frozen) as unknown as { name: string }).name;

  it.each([
    ['walk', 0, 250, false, 'f2'],
    ['walk', 0, 450, false, 'f0'],
    ['walk', 0, 450, true, 'f0'],
    ['walk', 1, 999, false, 'left'],
    ['walk', 3, 100, false, 'f1'],
    ['wave', 0, 5000, false, 'f5'],
    ['hop', 0, 399, false, 'f1'],
    ['hop', 0, 400, false, 'f2'],
    ['dance', 0, 0, false, 'idle'],
  ] as const)('%s facing %i at %i ms (frozen %s) shows %s', (action, facing, time, frozen, expected) => {
    expect(name(action, facing, time, frozen)).toBe(expected);
  });

  it.each([
    ['wave', 999, false],
    ['wave', 1000, true],
    ['bow', 499, false],
    ['bow', 500, true],
    ['walk', 60_000, false],
    ['dance', 0, true],
  ] as const)('%s after %i ms finished: %s', (action, elapsed, expected) => {
    expect(composer.oneShotFinished(character, action, elapsed)).toBe(expected);
  });
});
