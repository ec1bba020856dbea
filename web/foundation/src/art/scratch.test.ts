import { describe, expect, it } from 'vitest';
import type { PackId, PropRecord } from '@zarn/world';
import { SpriteBaker } from './bake';
import { context2d, type Context2D } from './canvas';
import { createSceneArt } from './createSceneArt';
import { MissingLog } from './missing';
import type { ArtCanvas } from './sceneArt';
import { ScratchCanvas, type DrawnArea } from './scratch';
import { SpritePainter } from './sprites';
import { nodeCanvas, nodeImage, nodePackTables } from './testing/nodeArt';
import { smallOffice } from './testing/smallOffice';

const pixels = (c: ArtCanvas): Buffer => Buffer.from(context2d(c).getImageData(0, 0, c.width, c.height).data);

describe('the reused drawing canvas', () => {
  it.each(['base', 'lavender', 'oak', 'loft'] as const)(
    '%s: every prop baked on one canvas is the prop baked on a fresh one',
    async (id: PackId) => {
      const art = createSceneArt({ tables: nodePackTables(), createCanvas: nodeCanvas, loadImage: nodeImage });
      await new Promise<void>((resolve) => {
        art.shelf.onReady(() => {
          if (art.shelf.loaded(id)) resolve();
        });
        art.shelf.load(id);
      });
      const pack = art.shelf.loaded(id);
      if (!pack) throw new Error(`${id} did not load`);
      const painter = new SpritePainter(pack, nodeCanvas, new MissingLog());
      const drawn: PropRecord[] = [
        { t: 'gate', x: 1, y: 1, w: 2, h: 1 },
        { t: 'stairs', x: 1, y: 1, w: 2, h: 3, style: 'wood' },
      ];
      const props = [...smallOffice('studio').props, ...drawn];
      // A stage first, so the shared canvas is larger than most pictures and holds the previous picture's pixels.
      const stage: PropRecord = { t: 'spotlight', x: 0, y: 0, w: 6, h: 4 };
      const shared = new SpriteBaker(nodeCanvas);
      expect(shared.bakeProp(painter, stage)).not.toBeNull();
      let compared = 0;
      for (const prop of props) {
        const one = shared.bakeProp(painter, prop);
        const fresh = new SpriteBaker(nodeCanvas).bakeProp(painter, prop);
        if (!one || !fresh) {
          expect(one).toBe(fresh);
          continue;
        }
        expect([one.dx, one.dy, one.canvas.width, one.canvas.height]).toEqual([
          fresh.dx,
          fresh.dy,
          fresh.canvas.width,
          fresh.canvas.height,
        ]);
        expect(pixels(one.canvas).equals(pixels(fresh.canvas))).toBe(true);
        compared++;
      }
      expect(compared).toBeGreaterThan(5);
    },
  );

  it('clips a picture to its own size, and leaves nothing behind for the next one', () => {
    const scratch = new ScratchCanvas(nodeCanvas);
    const fill = (x: number, y: number, w: number, h: number) => (ctx: Context2D, area: DrawnArea) => {
      ctx.fillStyle = '#336699';
      ctx.fillRect(x, y, w, h);
      area.add(x, y, w, h);
      return true;
    };
    // Grows the canvas to 80 × 80 device pixels.
    expect(scratch.cut(40, 40, 2, fill(30, 30, 2, 2))?.canvas.width).toBe(4);
    // 10 × 10 world pixels at 2: a square from (5, 5) reaching past the edge keeps its 10 × 10 device pixels inside.
    const clipped = scratch.cut(10, 10, 2, fill(5, 5, 20, 20));
    expect(clipped && [clipped.x, clipped.y, clipped.canvas.width, clipped.canvas.height]).toEqual([10, 10, 10, 10]);
    // Looking at the whole canvas finds only the new pixel: neither picture left any behind.
    const next = scratch.cut(40, 40, 2, (ctx, area) => {
      ctx.fillRect(0, 0, 0.5, 0.5);
      area.add(0, 0, 40, 40);
      return true;
    });
    expect(next && [next.x, next.y, next.canvas.width, next.canvas.height]).toEqual([0, 0, 1, 1]);
  });

  it.each([
    { name: 'a drawing that gives up', drawn: false },
    { name: 'a drawing that draws nothing', drawn: true },
  ])('$name gives no picture', ({ drawn }) => {
    const scratch = new ScratchCanvas(nodeCanvas);
    const cut = scratch.cut(20, 20, 2, (ctx, area) => {
      if (drawn) area.add(0, 0, 20, 20);
      else {
        ctx.fillRect(2, 2, 4, 4);
        area.add(2, 2, 4, 4);
      }
      return drawn;
    });
    expect(cut).toBeNull();
    const after = scratch.cut(20, 20, 2, (_ctx, area) => {
      area.add(0, 0, 20, 20);
      return true;
    });
    expect(after).toBeNull();
  });
});
