import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadImage } from '@napi-rs/canvas';
import { beforeAll, describe, expect, it } from 'vitest';
import { Catalogue, thumbnailScale, type AreaRecord, type MapRecord, type Theme } from '@zarn/world';
import { context2d } from '../canvas';
import { createSceneArt, type SceneArtPainter } from '../createSceneArt';
import { MissingLog } from '../missing';
import type { ArtCanvas } from '../sceneArt';
import { SpritePainter } from '../sprites';
import { nodeCanvas, nodeImage, nodePackTables } from '../testing/nodeArt';
import { smallOffice } from '../testing/smallOffice';
import { packFloor, wallMaterial } from './materials';
import { planBlockRun, WallPainter } from './walls';

// Set UPDATE_ART_REFERENCES=1 to redraw the reference pictures on purpose.
const REFERENCES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'references');
const UPDATE = process.env.UPDATE_ART_REFERENCES === '1';
const tables = nodePackTables();
let art: SceneArtPainter;

beforeAll(async () => {
  art = createSceneArt({ tables, createCanvas: nodeCanvas, loadImage: nodeImage });
  for (const theme of ['classic', 'studio', 'oak', 'loft'] as const) art.paint(smallOffice(theme), theme);
  for (let i = 0; i < 200 && !['base', 'lavender', 'oak', 'loft'].every((id) => art.shelf.loaded(id as 'base')); i++) {
    await new Promise((r) => setTimeout(r, 10));
  }
});

const pixels = (c: ArtCanvas): Uint8ClampedArray => context2d(c).getImageData(0, 0, c.width, c.height).data;
const png = (c: ArtCanvas): Buffer => (c as unknown as { toBuffer(mime: 'image/png'): Buffer }).toBuffer('image/png');

async function painterFor(id: 'lavender' | 'oak' | 'loft' | 'base'): Promise<SpritePainter> {
  await Promise.resolve();
  const pack = art.shelf.loaded(id);
  if (!pack) throw new Error('pack not loaded');
  return new SpritePainter(pack, nodeCanvas, new MissingLog());
}

describe('painting a small office', () => {
  it.each(['classic', 'studio', 'oak', 'loft'] as const)('%s matches its reference picture', async (theme: Theme) => {
    const map = smallOffice(theme);
    const painted = art.paint(map, theme);
    expect(painted.packReady).toBe(true);
    const picture = art.fullPicture(map, theme);
    const file = path.join(REFERENCES, `${theme}.png`);
    if (UPDATE) fs.writeFileSync(file, png(picture));
    const reference = await loadImage(fs.readFileSync(file));
    expect([picture.width, picture.height]).toEqual([reference.width, reference.height]);
    const refCanvas = nodeCanvas(reference.width, reference.height);
    context2d(refCanvas).drawImage(reference as unknown as CanvasImageSource, 0, 0);
    const a = pixels(picture);
    const b = pixels(refCanvas);
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(...[0, 1, 2, 3].map((k) => Math.abs((a[i + k] ?? 0) - (b[i + k] ?? 0))));
      if (d > 6) differing++;
    }
    // Room for rounding in blurs and gradients, not for a changed look.
    expect(differing).toBeLessThanOrEqual((a.length / 4) * 0.002);
    expect(art.missing.names).toEqual([]);
  });

  it.each(['classic', 'studio'] as const)('%s: two bakes of the same map give the same pixels', (theme) => {
    const map = smallOffice(theme);
    const one = art.paint(map, theme);
    const same = (a: ArtCanvas, b: ArtCanvas): boolean => Buffer.from(pixels(a)).equals(Buffer.from(pixels(b)));
    expect(same(art.fullPicture(map, theme), art.fullPicture(structuredClone(map), theme))).toBe(true);
    expect(same(one.floor, art.paint(structuredClone(map), theme).floor)).toBe(true);
  });

  it('a map naming unknown models, floors and walls paints the rest and notes each name once', async () => {
    const warnings: string[] = [];
    const own = createSceneArt({ tables, createCanvas: nodeCanvas, loadImage: nodeImage, warn: (m) => warnings.push(m) });
    const map: MapRecord = {
      ...smallOffice('studio'),
      props: [
        { t: 'desk', model: 'desk_of_nowhere', x: 2, y: 8 },
        { t: 'desk', model: 'desk_of_nowhere', x: 5, y: 8 },
        { t: 'chair', model: 'office_chair', x: 3, y: 9, rot: 9 },
        { t: 'item', model: 'mug', x: 6, y: 8 },
      ],
      areas: [{ id: 'odd', name: 'Odd', kind: 'zone', x: 1, y: 1, w: 4, h: 4, floor: 'lava' }],
    };
    own.paint(map, 'classic');
    for (let i = 0; i < 200 && !own.shelf.loaded('base'); i++) await new Promise((r) => setTimeout(r, 10));
    expect(() => own.paint(map, 'classic')).not.toThrow();
    const drawn = own.paint(map, 'classic');
    expect(drawn.pieces.filter((p) => p.prop === 0 || p.prop === 1)).toEqual([]);
    expect(warnings).toEqual(['art: no model "desk_of_nowhere front" in this pack']);
  });
});

describe('walls and floors of the sprite themes', () => {
  const area = (a: Partial<AreaRecord>): AreaRecord => ({ id: 'a', name: 'A', kind: 'zone', x: 1, y: 1, w: 12, h: 4, ...a });
  const walled = (width: number, areas: AreaRecord[], row = '#'.repeat(width)): MapRecord => ({
    w: width + 2,
    h: 6,
    walls: ['#'.repeat(width + 2), ...Array.from({ length: 4 }, () => `#${'.'.repeat(width)}#`), `#${row}#`],
    props: [],
    areas,
    spawn: { x: 1, y: 1 },
  });

  it('a kitchen wall never gets windows; a main wall gets them every 4 cells from index 2', async () => {
    const painter = await painterFor('lavender');
    const kitchen = walled(14, [area({ id: 'kitchen', w: 14, h: 5 })]);
    const main = walled(14, [area({ id: 'hall', w: 14, h: 5 })]);
    const windows = (m: MapRecord): number[] =>
      planBlockRun(m, painter, 0, 0, 16)
        .map((c, i) => (c.window ? i : -1))
        .filter((i) => i >= 0);
    expect(wallMaterial(kitchen, 3, 0, painter.pack.catalogue)).toBe('wall_kitchen');
    expect(windows(kitchen)).toEqual([]);
    expect(windows(main)).toEqual([2, 6, 10]);
  });

  it('a run of 2 wall cells has no windows', async () => {
    const painter = await painterFor('lavender');
    expect(planBlockRun(walled(14, [area({ w: 14, h: 5 })]), painter, 0, 0, 2).some((c) => c.window)).toBe(false);
  });

  it('a meeting-room wall of 6 or more cells gets a wall TV in its middle and nothing else', async () => {
    const painter = await painterFor('lavender');
    const m = walled(8, [area({ id: 'meet-south', kind: 'room', w: 8, h: 5 })]);
    // The wall above the room, cells 1..8 of row 0 seen from the room below.
    const cells = planBlockRun(m, painter, 1, 0, 8);
    expect(cells.map((c) => c.material)).toEqual(Array(8).fill('wall_meeting'));
    expect(cells.map((c) => c.decor)).toEqual([null, null, null, 'wall_tv', null, null, null, null]);
  });

  it.each([
    ['an office with carpet_blue', area({ id: 'office-ana', kind: 'room', floor: 'carpet_blue' }), 'lavender', 'carpet_2'],
    ['an office with carpet_green', area({ id: 'office-2', kind: 'room', floor: 'carpet_green' }), 'lavender', 'carpet_1'],
    ['a meeting room', area({ id: 'aurora', kind: 'room', floor: 'carpet_blue' }), 'oak', 'floor_meeting'],
    ['a terrace', area({ id: 'roof-terrace', kind: 'zone' }), 'loft', 'deck'],
    ['an outdoor area', area({ kind: 'outdoor' }), 'lavender', 'grass'],
    ['a zone with zone audio', area({ id: 'lounge', audio: 'zone' }), 'lavender', 'floor_lounge'],
    ['in the base pack, the material tile', area({ id: 'office-ana', kind: 'room', floor: 'carpet_blue' }), 'base', 'carpet_navy'],
    ['in the base pack, an unknown material', area({ floor: 'lava' }), 'base', 'oak_planks'],
  ] as const)('%s is floored with the right tile', (_name, a, pack, want) => {
    expect(packFloor(a, new Catalogue(pack, tables[pack]))).toBe(want);
  });

  it('a lone column of wall cells stands as caps with a sliver of face at its open end', async () => {
    const painter = await painterFor('lavender');
    const m: MapRecord = { w: 4, h: 4, walls: ['....', '.#..', '.#..', '....'], props: [], areas: [], spawn: { x: 0, y: 0 } };
    const strips = new WallPainter(nodeCanvas).blockStrips(m, painter);
    expect(strips.map(({ x, y, width, height, depth }) => ({ x, y, width, height, depth }))).toEqual([
      { x: 16, y: 0, width: 16, height: 48, depth: 16 + 32 + 16 },
    ]);
  });

  it('thin walls: a row strip above its line, a free column and a column joined at the top', async () => {
    const painter = await painterFor('oak');
    const m: MapRecord = {
      w: 10,
      h: 5,
      walls: Array.from({ length: 5 }, () => '.'.repeat(10)),
      wallEdges: {
        h: ['..........', '..........', '..........', '..######..', '..........', '..........'],
        v: ['........#..', '.#......#..', '.#......#..', '...........', '...........'],
      },
      props: [],
      areas: [],
      spawn: { x: 0, y: 0 },
    };
    const strips = new WallPainter(nodeCanvas).thinStrips(m, painter);
    expect(strips.map(({ x, y, width, height, depth }) => ({ x, y, width, height, depth }))).toEqual([
      { x: 32, y: 3 * 16 - 32, width: 96, height: 32, depth: 3 * 16 },
      { x: 16 - 8, y: 16, width: 16, height: 2 * 16, depth: 16 + 2 * 16 },
      { x: 8 * 16 - 8, y: -32, width: 16, height: 3 * 16 + 32, depth: 3 * 16 },
    ]);
  });

  it('a pack without wall pieces stretches its wall model along long runs, with windows, and stands pillars elsewhere', async () => {
    const base = await painterFor('base');
    const bare = new SpritePainter(
      { ...base.pack, walls: null, catalogue: new Catalogue('base', { ...tables.base, walls: {} }) },
      nodeCanvas,
      new MissingLog(),
    );
    const m: MapRecord = { w: 9, h: 3, walls: ['########.', '.........', '#.##.....'], props: [], areas: [], spawn: { x: 0, y: 1 } };
    const strips = new WallPainter(nodeCanvas).fallbackStrips(m, bare);
    expect(strips.map(({ x, y, width, depth }) => [x / 16, y, width / 16, depth])).toEqual([
      [0, -16, 8, 16],
      [2, -16, 2, 16.02],
      [0, 32, 1, 48],
      [2, 32, 1, 48],
      [3, 32, 1, 48],
    ]);
  });

  it.each([
    ['plant_small', 56],
    ['desk', 56],
    ['reception', 40],
  ])('the thumbnail of %s fits a %i-pixel box', async (model, box) => {
    const painter = await painterFor('lavender');
    const thumb = painter.thumbnail(model, box);
    const record = painter.pack.catalogue.record(model, 'front');
    expect(thumb && [thumb.width, thumb.height]).toEqual([box, box]);
    if (!thumb || !record) return;
    const data = pixels(thumb);
    let [left, right] = [box, -1];
    for (let i = 3; i < data.length; i += 4) {
      if ((data[i] ?? 0) === 0) continue;
      const x = ((i - 3) / 4) % box;
      left = Math.min(left, x);
      right = Math.max(right, x);
    }
    // Centred, at the fitting scale (a whole factor when the picture is small).
    const width = record.rect[2] * thumbnailScale(record.rect[2], record.rect[3], box);
    expect(right - left + 1).toBeGreaterThan(width - 3);
    expect(right - left + 1).toBeLessThanOrEqual(Math.ceil(width));
    expect(Math.abs(left + (right + 1) - box)).toBeLessThanOrEqual(3);
    expect(painter.thumbnail('no_such_model')).toBeNull();
  });
});
