import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { solidRect, tableBands, type MapRecord, type PackId, type PropRecord } from '@zarn/world';
import { SpriteBaker } from './bake';
import { context2d } from './canvas';
import { MissingLog } from './missing';
import { PackShelf, type LoadedPack } from './packs';
import { propScenery } from './scenery';
import { SheetStore } from './sheets';
import { SpritePainter } from './sprites';
import { ART_OUT, nodeCanvas, nodeImage, nodePackTables, pngSize } from './testing/nodeArt';
import type { ArtCanvas } from './sceneArt';

const tables = nodePackTables();
const PACKS: PackId[] = ['base', 'lavender', 'oak', 'loft'];

async function loadedPack(id: PackId): Promise<LoadedPack> {
  const shelf = new PackShelf(tables, new SheetStore(nodeImage));
  shelf.load(id);
  for (let i = 0; i < 100 && !shelf.loaded(id); i++) await new Promise((r) => setTimeout(r, 10));
  const pack = shelf.loaded(id);
  if (!pack) throw new Error(`pack ${id} did not load`);
  return pack;
}

/** Bounding box [x0, y0, x1, y1] of the drawn pixels, exclusive end. */
function drawnBounds(canvas: ArtCanvas): [number, number, number, number] | null {
  const { data } = context2d(canvas).getImageData(0, 0, canvas.width, canvas.height);
  let box: [number, number, number, number] | null = null;
  for (let y = 0; y < canvas.height; y++) {
    for (let x = 0; x < canvas.width; x++) {
      if ((data[(y * canvas.width + x) * 4 + 3] ?? 0) < 128) continue;
      box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1), Math.max(box[3], y + 1)] : [x, y, x + 1, y + 1];
    }
  }
  return box;
}

const prop = (p: Partial<PropRecord>): PropRecord => ({ t: 'item', x: 0, y: 0, ...p });
const mapOf = (props: PropRecord[]): MapRecord => ({ w: 12, h: 12, walls: [], props, areas: [], spawn: { x: 0, y: 0 } });

describe('the packs the art program made', () => {
  it.each(PACKS)('%s: every record lies inside its sheet and its floor box spans its footprint', (id) => {
    const dir = id === 'base' ? path.join(ART_OUT, 'models') : path.join(ART_OUT, 'models', id);
    const [sw, sh] = pngSize(path.join(dir, 'objects.png'));
    const bad: string[] = [];
    let count = 0;
    for (const [model, facings] of Object.entries(tables[id].objects)) {
      for (const [facing, r] of Object.entries(facings)) {
        count++;
        const [x, y, w, h] = r.rect;
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sw || y + h > sh) bad.push(`${model} ${facing} rect`);
        const [fw, fh] = r.footprint;
        if (fw > 0 && (r.floor[2] - r.floor[0] !== fw * 32 || r.floor[3] - r.floor[1] !== fh * 32)) bad.push(`${model} ${facing} floor`);
      }
    }
    expect(count).toBeGreaterThan(300);
    expect(bad).toEqual([]);
    const [ww, wh] = pngSize(path.join(dir, 'walls.png'));
    const outside = Object.entries(tables[id].walls).filter(([, [x, y, w, h]]) => x + w > ww || y + h > wh);
    expect(outside).toEqual([]);
  });
});

describe('drawing from a pack', () => {
  it('desk_large facing left in lavender stands on a 16 × 48 footprint at half size', async () => {
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog());
    const record = painter.pack.catalogue.record('desk_large', 'left');
    expect(record?.footprint).toEqual([1, 3]);
    expect(record && [record.floor[2] - record.floor[0], record.floor[3] - record.floor[1]]).toEqual([32, 96]);
    const canvas = nodeCanvas(200, 200);
    const ctx = context2d(canvas);
    expect(painter.drawIntoFootprint(ctx, 'desk_large', 'left', 50, 60, 16, 48)).toBe(true);
    const b = drawnBounds(canvas);
    const [x0, y0, , y1] = record?.floor ?? [0, 0, 0, 0];
    // Half a world pixel per sheet pixel: 26 × 112 sheet pixels become 13 × 56.
    expect(b).not.toBeNull();
    if (!b || !record) return;
    expect(b[0]).toBeGreaterThanOrEqual(Math.floor(50 - x0 / 2));
    expect(b[2]).toBeLessThanOrEqual(Math.ceil(50 - x0 / 2 + record.rect[2] / 2));
    expect(b[2] - b[0]).toBeGreaterThanOrEqual(record.rect[2] / 2 - 2);
    expect(b[3]).toBeLessThanOrEqual(Math.ceil(60 - y0 / 2 + record.rect[3] / 2));
    expect(b[3]).toBeGreaterThan(60 + 48 - (y1 - record.rect[3]) / 2 - 4);
  });

  it('a lowered lavender table moves its top rows down and keeps its feet', async () => {
    const pack = await loadedPack('lavender');
    const painter = new SpritePainter(pack, nodeCanvas, new MissingLog());
    const raw = tables.lavender.objects.desk?.front;
    const bands = raw && tableBands(raw);
    expect(bands).toBeTruthy();
    const look = painter.look('desk', 'front');
    if (!raw || !bands || !look) return;
    expect(look.source).not.toBe(pack.objects);
    const [w, h] = [raw.rect[2], raw.rect[3]];
    const original = nodeCanvas(w, h);
    context2d(original).drawImage(pack.objects, raw.rect[0], raw.rect[1], w, h, 0, 0, w, h);
    const before = context2d(original).getImageData(0, 0, w, h).data;
    const after = context2d(look.source as ArtCanvas).getImageData(0, 0, w, h).data;
    const row = (d: Uint8ClampedArray, y: number): number[] => Array.from(d.slice(y * w * 4, (y + 1) * w * 4));
    for (let y = 0; y < bands.drop; y++) expect(row(after, y).every((v) => v === 0)).toBe(true);
    for (let y = 0; y < bands.join; y++) expect(row(after, y + bands.drop)).toEqual(row(before, y));
    for (let y = bands.ground; y < h; y++) expect(row(after, y)).toEqual(row(before, y));
    // The same picture object comes back: the correction is made once.
    expect(painter.look('desk', 'front')).toBe(look);
    expect(new SpritePainter(await loadedPack('oak'), nodeCanvas, new MissingLog()).look('desk', 'front')?.sx).toBe(
      tables.oak.objects.desk?.front?.rect[0],
    );
  });

  it('the lavender fountain is laid flat once: its basin filled with water, the other packs untouched', async () => {
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog());
    const look = painter.look('fountain', 'front');
    expect(look?.sx).toBe(0);
    if (!look) return;
    const c = look.source as ArtCanvas;
    const data = context2d(c).getImageData(0, 0, c.width, c.height).data;
    let water = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 117 && data[i + 1] === 191 && data[i + 2] === 208 && data[i + 3] === 255) water++;
    }
    expect(water).toBeGreaterThan(20);
    expect(painter.look('fountain', 'front')).toBe(look);
    const oak = new SpritePainter(await loadedPack('oak'), nodeCanvas, new MissingLog()).look('fountain', 'front');
    expect(oak?.sx).toBe(tables.oak.objects.fountain?.front?.rect[0]);
  });

  it('a missing model draws nothing, is noted once, and still blocks as its kind says', async () => {
    const warnings: string[] = [];
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog((m) => warnings.push(m)));
    const baker = new SpriteBaker(nodeCanvas);
    const desk = prop({ t: 'desk', model: 'desk_from_nowhere', x: 1, y: 1 });
    const chair = prop({ t: 'chair', model: 'chair_from_nowhere', x: 4, y: 1 });
    const map = mapOf([desk, chair, desk]);
    expect(propScenery(map, 0, painter, baker)).toEqual([]);
    expect(propScenery(map, 1, painter, baker)).toEqual([]);
    expect(propScenery(map, 2, painter, baker)).toEqual([]);
    expect(painter.drawIntoFootprint(context2d(nodeCanvas(10, 10)), 'desk', 'sideways' as 'left', 0, 0, 10, 10)).toBe(false);
    expect(warnings).toHaveLength(3);
    expect(solidRect(desk)).toEqual([16, 16, 32, 16]);
    expect(solidRect(chair)).toBeNull();
  });

  it('the prop cache keeps 512 sprites and the item cache 256, dropping the oldest', async () => {
    const painter = new SpritePainter(await loadedPack('base'), nodeCanvas, new MissingLog());
    const baker = new SpriteBaker(nodeCanvas);
    const first = baker.bakeProp(painter, prop({ t: 'plant', model: 'plant_small', materialColor: 'c0' }));
    for (let i = 1; i < 520; i++) baker.bakeProp(painter, prop({ t: 'plant', model: 'plant_small', materialColor: `c${i}` }));
    expect(baker.props.size).toBe(512);
    expect(baker.bakeProp(painter, prop({ t: 'plant', model: 'plant_small', materialColor: 'c519' }))).toBeTruthy();
    expect(baker.bakeProp(painter, prop({ t: 'plant', model: 'plant_small', materialColor: 'c0' }))).not.toBe(first);
    for (let i = 0; i < 300; i++) baker.bakeItem(painter, 'mug', 0, `c${i}`);
    expect(baker.items.size).toBe(256);
  });
});

describe('scenery of one prop', () => {
  it('an item with no dx/dy is anchored at the cell x centre, 13 pixels below the cell top', async () => {
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog());
    const [piece] = propScenery(mapOf([prop({ model: 'mug', x: 5, y: 7 })]), 0, painter, new SpriteBaker(nodeCanvas));
    expect(piece).toBeDefined();
    if (!piece) return;
    expect(piece.x + piece.width / 2).toBe(5 * 16 + 8);
    expect(piece.y + piece.height).toBe(7 * 16 + 13);
    expect(piece).toMatchObject({ role: 'item', low: true, depth: 7 * 16 + 13 });
  });

  it('two mugs on one desk stand in front of it, the lower one in front of the other', async () => {
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog());
    const baker = new SpriteBaker(nodeCanvas);
    const map = mapOf([
      prop({ t: 'desk', model: 'desk', x: 2, y: 3 }),
      prop({ model: 'mug', x: 2, y: 3, dx: 6, dy: 0 }),
      prop({ model: 'mug', x: 3, y: 3, dx: 2, dy: 6 }),
    ]);
    const [desk] = propScenery(map, 0, painter, baker);
    const [back] = propScenery(map, 1, painter, baker);
    const [front] = propScenery(map, 2, painter, baker);
    expect(desk?.depth).toBe(4 * 16);
    expect(back?.depth).toBeGreaterThan(desk?.depth ?? Infinity);
    expect(front?.depth).toBeGreaterThan(back?.depth ?? Infinity);
    expect(front?.depth).toBeLessThan((desk?.depth ?? 0) + 1);
  });

  it.each([
    ['lavender', 'office_chair', 2, true],
    ['lavender', 'office_chair', 1, true],
    ['base', 'office_chair', 0, false],
  ] as const)('%s %s rot %i: a seat foreground at the chair depth + 0.6: %s', async (pack, model, rot, wanted) => {
    const painter = new SpritePainter(await loadedPack(pack), nodeCanvas, new MissingLog());
    const pieces = propScenery(mapOf([prop({ t: 'chair', model, x: 3, y: 3, rot })]), 0, painter, new SpriteBaker(nodeCanvas));
    const chair = pieces.find((p) => p.role === 'prop');
    const fg = pieces.find((p) => p.role === 'seat-foreground');
    expect(chair?.depth).toBe(4 * 16);
    expect(chair?.low).toBe(true);
    if (wanted) expect(fg?.depth).toBe(4 * 16 + 0.6);
    else expect(fg).toBeUndefined();
  });

  it.each([
    ['stage', prop({ t: 'spotlight', x: 2, y: 2 }), 0],
    ['stairs', prop({ t: 'stairs', x: 2, y: 2 }), 32],
    ['gate', prop({ t: 'gate', x: 2, y: 2 }), 16],
  ] as const)('the procedural %s is baked with its depth', async (_name, p, depth) => {
    const painter = new SpritePainter(await loadedPack('lavender'), nodeCanvas, new MissingLog());
    const [piece] = propScenery(mapOf([p]), 0, painter, new SpriteBaker(nodeCanvas));
    expect(piece?.depth).toBe(32 + depth);
    expect(piece && drawnBounds(piece.canvas)).not.toBeNull();
  });
});
