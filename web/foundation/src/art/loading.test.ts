import { describe, expect, it } from 'vitest';
import { createSceneArt } from './createSceneArt';
import { SheetStore } from './sheets';
import { nodeCanvas, nodeImage, nodePackTables } from './testing/nodeArt';
import { smallOffice } from './testing/smallOffice';

/** A loader whose requests stay open until the test settles them. */
function heldLoader(): {
  load: (url: string) => Promise<CanvasImageSource>;
  requests: string[];
  settle: (match: string, ok: boolean) => Promise<void>;
} {
  const requests: string[] = [];
  const open: { url: string; resolve: (v: CanvasImageSource) => void; reject: (e: Error) => void }[] = [];
  return {
    requests,
    load(url) {
      requests.push(url);
      return new Promise((resolve, reject) => open.push({ url, resolve, reject }));
    },
    async settle(match, ok) {
      for (const r of open.filter((o) => o.url.includes(match))) {
        open.splice(open.indexOf(r), 1);
        if (ok) r.resolve(await nodeImage(r.url));
        else r.reject(new Error('offline'));
      }
      await new Promise((r) => setTimeout(r, 0));
    },
  };
}

const tables = nodePackTables();

describe('sheet loading', () => {
  it('fetches a sheet once, and again only after it failed', async () => {
    const loader = heldLoader();
    const store = new SheetStore(loader.load);
    const url = '/art/models/floors.png?v=1';
    void store.load(url).catch(() => undefined);
    void store.load(url).catch(() => undefined);
    expect(loader.requests).toEqual([url]);
    await loader.settle('floors', false);
    expect(store.get(url)).toBeNull();
    const again = store.load(url);
    expect(loader.requests).toEqual([url, url]);
    await loader.settle('floors', true);
    await again;
    expect(store.get(url)).not.toBeNull();
    await store.load(url);
    expect(loader.requests).toHaveLength(2);
  });

  it('asks for the base pack at start and a style pack under its own folder and version', () => {
    const loader = heldLoader();
    createSceneArt({ tables, createCanvas: nodeCanvas, loadImage: loader.load }).paint(smallOffice('oak'), 'oak');
    const v = (id: 'base' | 'oak'): string => tables[id].version;
    expect(loader.requests).toEqual([
      `/art/models/objects.png?v=${v('base')}`,
      `/art/models/floors.png?v=${v('base')}`,
      `/art/models/walls.png?v=${v('base')}`,
      `/art/models/oak/objects.png?v=${v('oak')}`,
      `/art/models/oak/floors.png?v=${v('oak')}`,
      `/art/models/oak/walls.png?v=${v('oak')}`,
    ]);
  });

  it('draws with the base pack while a style pack loads, then asks for exactly one redraw', async () => {
    const loader = heldLoader();
    const art = createSceneArt({ tables, createCanvas: nodeCanvas, loadImage: loader.load });
    const map = smallOffice('studio');
    let redraws = 0;
    art.onPackReady(() => {
      redraws++;
    });
    await loader.settle('/art/models/objects', true);
    await loader.settle('/art/models/floors', true);
    await loader.settle('/art/models/walls', true);
    const first = art.paint(map, 'studio');
    expect(first).toMatchObject({ packReady: false, pack: 'base' });
    expect(first.pieces.length).toBeGreaterThan(0);
    await loader.settle('lavender/objects', true);
    await loader.settle('lavender/floors', true);
    expect(redraws).toBe(0);
    await loader.settle('lavender/walls', true);
    expect(redraws).toBe(1);
    expect(art.paint(map, 'studio')).toMatchObject({ packReady: true, pack: 'lavender' });
    await new Promise((r) => setTimeout(r, 10));
    expect(redraws).toBe(1);
  });

  it('a style pack whose sheet failed is asked for again on the next paint', async () => {
    const loader = heldLoader();
    const art = createSceneArt({ tables, createCanvas: nodeCanvas, loadImage: loader.load });
    art.paint(smallOffice('loft'), 'loft');
    await loader.settle('loft/objects', false);
    await loader.settle('loft/floors', true);
    await loader.settle('loft/walls', true);
    expect(art.paint(smallOffice('loft'), 'loft').packReady).toBe(false);
    const objects = loader.requests.filter((u) => u.includes('loft/objects'));
    const floors = loader.requests.filter((u) => u.includes('loft/floors'));
    expect(objects).toHaveLength(2);
    expect(floors).toHaveLength(1);
    await loader.settle('loft/objects', true);
    expect(art.paint(smallOffice('loft'), 'loft').packReady).toBe(true);
  });
});
