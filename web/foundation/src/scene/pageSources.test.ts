// @vitest-environment happy-dom
// @vitest-environment-options { "url": "http://office.test/s/alpha" }
// Which style pack a visit starts loading before the greeting names the theme.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MapRecord } from '@zarn/world';
import { nodeCanvas } from '../art/testing/nodeArt';
import { pageSceneSources } from './pageSources';

const tables = vi.hoisted(() => ({ failures: 0, calls: 0 }));
vi.mock('../art/packTables', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../art/packTables')>();
  return {
    ...actual,
    loadPackTables: () => {
      tables.calls += 1;
      if (tables.failures === 0) return actual.loadPackTables();
      tables.failures -= 1;
      return Promise.reject(new Error('offline'));
    },
  };
});

const KEY = 'zarn.theme.alpha';
const MAP: MapRecord = { w: 4, h: 3, walls: ['....', '....', '....'], props: [], areas: [], spawn: { x: 1, y: 1 } };

// Sheets asked for from the start of the visit on, by pack folder ("" for the base pack).
function watchSheets(): () => string[] {
  const fetch = vi.fn((url: string) => Promise.reject(new Error(`offline: ${url}`)));
  vi.stubGlobal('fetch', fetch);
  return () =>
    fetch.mock.calls
      .map(([url]) => /\/art\/models\/(?:(\w+)\/)?objects\.png/.exec(url))
      .flatMap((match) => (match ? [match[1] ?? ''] : []));
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('the style pack a visit expects', () => {
  it.each([
    { name: 'nothing remembered: the default theme’s pack', stored: null, pack: 'lavender' },
    { name: 'the theme the space was last drawn with', stored: 'oak', pack: 'oak' },
    { name: 'a remembered name the page does not know: the default theme’s pack', stored: 'velvet', pack: 'lavender' },
  ])('$name', async ({ stored, pack }) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const sheets = watchSheets();
    await pageSceneSources();
    // The sheets failed, so each visit asks again.
    expect(sheets()).toContain(pack);
  });

  it('remembers the theme each painted map had, and paints on when storage refuses', async () => {
    watchSheets();
    const make = document.createElement.bind(document);
    vi.spyOn(document, 'createElement').mockImplementation((tag: string) => (tag === 'canvas' ? (nodeCanvas(1, 1) as never) : make(tag)));
    const { art } = await pageSceneSources();
    art.paint({ ...MAP, theme: 'loft' }, 'loft');
    expect(localStorage.getItem(KEY)).toBe('loft');
    vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    expect(art.paint({ ...MAP, theme: 'oak' }, 'oak').pieces).toEqual([]);
    expect(localStorage.getItem(KEY)).toBe('loft');
  });
});

describe('loading the sources', () => {
  it('loads the tables once, but again on the next call after they failed', async () => {
    vi.resetModules();
    const fresh = await import('./pageSources');
    watchSheets();
    tables.calls = 0;
    tables.failures = 1;
    await fresh.pageSceneSources();
    expect(tables.calls).toBe(1);
    await fresh.pageSceneSources();
    expect(tables.calls).toBe(2);
    await fresh.pageSceneSources();
    expect(tables.calls).toBe(2);
  });
});
