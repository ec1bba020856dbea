import { describe, expect, it } from 'vitest';
import { preloadStudioArt, registerStudioSheet, studioArtPaths } from './studioArt';

describe('studio art', () => {
  it('is the furniture picture and the registered model sheets with their atlas version', () => {
    registerStudioSheet('objects', 'a1b2');
    registerStudioSheet('floors', 'a1b2');
    expect(studioArtPaths()).toEqual(['/art/studio-furniture.png', '/art/models/objects.png?v=a1b2', '/art/models/floors.png?v=a1b2']);
  });

  it('loads every picture from the page origin; one failure fails the whole preload', async () => {
    const asked: string[] = [];
    expect(await preloadStudioArt((url) => (asked.push(url), Promise.resolve()), 'https://office.example')).toBe(true);
    expect(asked[0]).toBe('https://office.example/art/studio-furniture.png');
    const failing = (url: string) => (url.includes('floors') ? Promise.reject(new Error('404')) : Promise.resolve());
    expect(await preloadStudioArt(failing, 'https://office.example')).toBe(false);
  });
});
