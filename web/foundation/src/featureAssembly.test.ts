import { describe, expect, it } from 'vitest';
import { assemble, officeReset } from './featureAssembly';
import { PAGE_FEATURES } from './features';
import { DEFAULT_AVATAR, DEFAULT_PREFS, DEFAULT_SETTINGS } from './store/records';
import { initialState } from './store/initialState';

describe('the page feature list', () => {
  it('names each feature once', () => {
    const names = PAGE_FEATURES.map((feature) => feature.name);
    expect(new Set(names).size).toBe(names.length);
  });

  it('the office reset puts every field it touches back to its initial value', () => {
    const initial = new Map(Object.entries(initialState({ settings: DEFAULT_SETTINGS, prefs: DEFAULT_PREFS, avatar: DEFAULT_AVATAR })));
    const reset = Object.entries(officeReset());
    expect(reset.length).toBeGreaterThan(15);
    for (const [field, value] of reset) expect(value, field).toEqual(initial.get(field));
  });

  it('each feature lists exactly the page events its folder raises', () => {
    const sources = import.meta.glob<string>(['./*/**/*.{ts,tsx}', '!./**/*.test.{ts,tsx}'], {
      query: '?raw',
      import: 'default',
      eager: true,
    });
    const raisedIn = (folder: string) =>
      new Set(
        Object.entries(sources)
          .filter(([path]) => path.startsWith(`./${folder}/`))
          .flatMap(([, source]) => [...source.matchAll(/sendPageEvent\('(zarn:[a-z-]+)'/gu)].map((match) => match[1])),
      );
    expect(raisedIn('chat')).toEqual(new Set(['zarn:recording-received']));
    for (const feature of PAGE_FEATURES) {
      const raises: readonly string[] = 'raises' in feature ? feature.raises : [];
      expect(new Set(raises), feature.name).toEqual(raisedIn(feature.name));
    }
  });

  it('refuses a key that two features claim', () => {
    expect(assemble('handler for', [{ c: 1 }, { dm: 2 }])).toEqual({ c: 1, dm: 2 });
    expect(() => assemble('handler for', [{ c: 1 }, undefined, { c: 2 }])).toThrow('two page features have the handler for "c"');
  });
});
