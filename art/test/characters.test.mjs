// The character art as the page reads it: the constructor's manifest and
// part pictures (sizes, key colours only), the supplied outfits in the base
// pack's table, the collections catalogue (frames inside sheets, digests),
// the actions every character needs, and output that does not depend on how
// the drawing was shared between threads.
import { describe, expect, it, beforeAll } from 'vitest';
import { createHash } from 'node:crypto';
import { Raster } from '../src/draw/raster.mjs';
import { buildPack } from '../src/build.mjs';
import { buildCharacters } from '../src/characters/index.mjs';
import { runJobs } from '../src/characters/pool.mjs';
import { KEY_RAMPS, FIXED_COLOURS } from '../src/characters/keys.mjs';
import { SUPPLIED_NAMES } from '../src/characters/supplied.mjs';

let built;
let files;
beforeAll(() => {
  built = buildCharacters();
  files = new Map(built.files);
}, 180_000);

const FACINGS = 4;
const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

const PET_IDS = [
  'corgi',
  'calico',
  'shadow-cat',
  'dragon',
  'owl',
  'moon-fox',
  'cloud-rabbit',
  'turtle',
  'hedgehog',
  'axolotl',
  'kitsune',
  'star-cat',
  'ghost',
  'penguin',
  'raccoon',
  'angel-cat',
  'heart-bunny',
  'spirit-cat',
  'imp',
  'shark',
  'music-cat',
  'froglet',
  'chef-corgi',
  'polar-bear',
  'cozy-cat',
  'fortune-familiar',
];
const OUTFIT_ACTIONS = ['idle', 'walk', 'run', 'sit', 'afk', 'special', 'away', 'sleep', 'greet', 'dance', 'wave', 'highfive'];

// Every frame list must give each facing at least one frame lying inside
// the sheet, with its trimmed picture inside the cell.
function frameFaults(label, actions, sheetSize, cell) {
  const faults = [];
  for (const [name, a] of Object.entries(actions)) {
    if (a.frames.length !== FACINGS) faults.push(`${label} ${name}: ${a.frames.length} facings`);
    a.frames.forEach((list, facing) => {
      if (list.length === 0) faults.push(`${label} ${name} facing ${facing}: no frames`);
      for (const [x, y, w, h, tx, ty] of list) {
        if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > sheetSize[0] || y + h > sheetSize[1])
          faults.push(`${label} ${name}: [${x},${y},${w},${h}] outside the sheet`);
        if (tx < 0 || ty < 0 || tx + w > cell[0] || ty + h > cell[1])
          faults.push(`${label} ${name}: trim (${tx},${ty}) ${w}x${h} outside the cell`);
      }
    });
  }
  return faults;
}

describe('the constructor', () => {
  it('describes every layer with the detailed version, palettes of five shades and default face parts', () => {
    const m = built.manifest;
    expect(m.version).toBe('zarn-constructor-2-20261030');
    const layers = ['body', 'eyes', 'brows', 'mouth', 'face', 'hair', 'facial_hair', 'top', 'bottom', 'shoes', 'hat', 'glasses'];
    expect(Object.keys(m.parts).sort()).toEqual([...layers].sort());
    expect([...m.order].sort()).toEqual([...layers].sort());
    expect(m.frame).toEqual([96, 96]);
    expect(m.directions).toHaveLength(FACINGS);
    for (const [layer, min] of Object.entries({
      body: 2,
      eyes: 3,
      brows: 3,
      mouth: 3,
      face: 2,
      hair: 6,
      facial_hair: 3,
      top: 6,
      bottom: 4,
      shoes: 3,
      hat: 4,
      glasses: 3,
    }))
      expect(m.parts[layer].length, layer).toBeGreaterThanOrEqual(min);
    for (const [layer, id] of Object.entries({ eyes: 'classic', brows: 'soft', mouth: 'smile', face: 'default' }))
      expect(m.parts[layer].map((p) => p.id)).toContain(id);
    expect(m.parts.top.some((p) => p.coversBottom)).toBe(true);
    expect(m.parts.hair.some((p) => p.back)).toBe(true);
    expect(m.parts.hat.some((p) => p.hair_mask)).toBe(true);
    for (const kind of ['skin', 'hair', 'eyes', 'cloth']) {
      expect(m.palettes[kind].length, kind).toBeGreaterThanOrEqual(5);
      for (const p of m.palettes[kind]) {
        expect(p).toHaveLength(5);
        for (const c of p) expect(c).toMatch(/^#[0-9a-f]{6}$/);
        const light = p.map((c) => [1, 3, 5].reduce((s, i) => s + parseInt(c.slice(i, i + 2), 16), 0));
        for (let i = 1; i < 5; i++) expect(light[i], `${kind} ${p} dark to light`).toBeGreaterThan(light[i - 1]);
      }
    }
    // The basic colours are the first palettes' middle shades.
    expect(m.palettes.skin[1][2]).toBe('#ecc09a');
    expect(m.palettes.cloth[4][2]).toBe('#38c0b0');
    for (const a of m.actions) expect(a.frames, a.name).toBeLessThanOrEqual(8);
  });

  it('has one full sheet per part picture, the size the manifest gives', () => {
    const m = built.manifest;
    const want = [m.frame[0] * 8, m.frame[1] * m.actions.length * m.directions.length];
    const faults = [];
    for (const [layer, parts] of Object.entries(m.parts)) {
      for (const p of parts) {
        const names = ['none', 'bald'].includes(p.id)
          ? []
          : [p.id, ...(p.back ? [`${p.id}__back`] : []), ...(p.hair_mask ? [`${p.id}__hair_mask`] : [])];
        for (const name of names) {
          const bytes = files.get(`avatar/parts/${layer}/${name}.png`);
          if (!bytes) faults.push(`${layer}/${name}: missing`);
          else if (String(pngSize(bytes)) !== String(want)) faults.push(`${layer}/${name}: ${pngSize(bytes)}`);
        }
      }
    }
    expect(faults).toEqual([]);
    const pictures = [...files.keys()].filter((f) => f.startsWith('avatar/parts/'));
    expect(pictures.length).toBeGreaterThan(50);
  });

  it('draws parts only in the three key ramps, the fixed colours and full transparency', () => {
    const allowed = new Set(
      [...Object.values(KEY_RAMPS).flat(), ...Object.values(FIXED_COLOURS)].map(([r, g, b]) => (r << 16) | (g << 8) | b),
    );
    const faults = [];
    for (const [name, bytes] of files) {
      if (!name.startsWith('avatar/parts/')) continue;
      const { data } = Raster.fromPng(bytes);
      let used = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i + 3] === 0) continue;
        used++;
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        if (data[i + 3] !== 255 || !allowed.has(rgb)) {
          faults.push(`${name}: ${rgb.toString(16)} alpha ${data[i + 3]}`);
          break;
        }
      }
      if (used === 0) faults.push(`${name}: empty`);
    }
    expect(faults).toEqual([]);
  }, 60_000);
});

describe('the supplied outfits', () => {
  it('are the base pack characters human_<outfit> with the business actions, inside their sheets', () => {
    expect(Object.keys(built.actors).sort()).toEqual(SUPPLIED_NAMES.map((n) => `human_${n}`).sort());
    expect(SUPPLIED_NAMES).toHaveLength(14);
    const business = built.actors.human_business.actions;
    const expected = {
      idle: [5, 4, true],
      walk: [10, 8, true],
      run: [14, 8, true],
      sit: [4, 4, true],
      work: [6, 4, true],
      wave: [8, 6, false],
      dance: [10, 8, true],
      raise_hand: [6, 4, true],
    };
    for (const [name, [fps, frames, loop]] of Object.entries(expected)) {
      expect(business[name].fps, name).toBe(fps);
      expect(business[name].loop, name).toBe(loop);
      for (const list of business[name].frames) expect(list, name).toHaveLength(frames);
    }
    const faults = [];
    for (const [id, a] of Object.entries(built.actors)) {
      expect(a.cell).toEqual([144, 208]);
      expect(a.anchor).toEqual([72, 192]);
      faults.push(...frameFaults(id, a.actions, pngSize(built.actorSheets[id]), a.cell));
    }
    expect(faults).toEqual([]);
  });

  it('count towards the base pack version', () => {
    const plain = buildPack('base');
    const withActors = buildPack('base', { png: built.actorSheets, table: { actors: built.actors } });
    expect(withActors.table.actors).toBe(built.actors);
    expect(withActors.png.human_business).toBe(built.actorSheets.human_business);
    expect(withActors.table.version).not.toBe(plain.table.version);
  }, 60_000);
});

describe('the collections catalogue', () => {
  it('lists every outfit and pet with sheets and thumbnails whose digests and sizes match', () => {
    const entries = Object.entries(built.catalogue);
    const outfits = entries.filter(([, e]) => e.kind === 'outfit');
    const pets = entries.filter(([, e]) => e.kind === 'pet');
    expect(outfits).toHaveLength(64);
    expect(pets.map(([, e]) => e.id).sort()).toEqual([...PET_IDS].sort());
    expect(built.catalogue['outfit:frog']).toBeDefined();
    const faults = [];
    for (const [key, e] of entries) {
      if (key !== `${e.kind}:${e.id}`) faults.push(`${key}: key does not match ${e.kind}:${e.id}`);
      const sheet = files.get(`office-collections/${e.file}`);
      const thumb = files.get(`office-collections/${e.thumbnail}`);
      if (!sheet || !thumb) {
        faults.push(`${key}: missing ${sheet ? e.thumbnail : e.file}`);
        continue;
      }
      if (sha(sheet) !== e.sha256 || sheet.length !== e.size) faults.push(`${key}: sheet digest or size`);
      if (sha(thumb) !== e.thumbnailSHA) faults.push(`${key}: thumbnail digest`);
      faults.push(...frameFaults(key, e.actions, pngSize(sheet), [256, 256]));
    }
    expect(faults).toEqual([]);
    const catalogue = JSON.parse(files.get('office-collections/catalogue.json'));
    expect(catalogue).toEqual(built.catalogue);
  });

  it('gives outfits every outfit action and one-shots a duration', () => {
    for (const [key, e] of Object.entries(built.catalogue)) {
      if (e.kind !== 'outfit') continue;
      expect(Object.keys(e.actions).sort(), key).toEqual([...OUTFIT_ACTIONS].sort());
      for (const [name, a] of Object.entries(e.actions))
        if (!a.loop) expect(a.durationMs, `${key} ${name}`).toBe(Math.round((a.frames[0].length / a.fps) * 1000));
    }
  });
});

describe('every character', () => {
  it('has idle, walk and run in all four facings, people also sit, dance and wave, and walking moves', () => {
    const characters = [
      ...Object.entries(built.actors).map(([id, a]) => [id, a.actions, 'person']),
      ...Object.entries(built.catalogue).map(([key, e]) => [key, e.actions, e.kind === 'pet' ? 'pet' : 'person']),
    ];
    const faults = [];
    for (const [id, actions, kind] of characters) {
      const need = kind === 'pet' ? ['idle', 'walk', 'run', 'sit', 'sleep', 'greet'] : ['idle', 'walk', 'run', 'sit', 'dance', 'wave'];
      for (const name of need) {
        const a = actions[name];
        if (!a || a.frames.length !== FACINGS || a.frames.some((l) => l.length === 0)) faults.push(`${id}: ${name}`);
      }
      // A walk cycle shows at least four different pictures in every facing.
      for (const [facing, list] of actions.walk.frames.entries()) {
        const distinct = new Set(list.map((f) => f.join(','))).size;
        if (distinct < 4) faults.push(`${id}: walk facing ${facing} has ${distinct} pictures`);
      }
    }
    expect(faults).toEqual([]);
    const m = built.manifest;
    for (const name of ['idle', 'walk', 'run', 'sit', 'dance', 'wave']) expect(m.actions.map((a) => a.name)).toContain(name);
  });
});

describe('the drawing', () => {
  it('gives the same bytes whether jobs run on one thread or are shared between workers', () => {
    const jobs = [
      { kind: 'outfit', id: 'frog' },
      { kind: 'pet', id: 'corgi' },
      { kind: 'supplied', name: 'hoodie' },
      { kind: 'part', layer: 'hair', id: 'long', picture: 'back' },
      { kind: 'part', layer: 'hat', id: 'cap', picture: 'mask' },
    ];
    const bytesOf = (results) =>
      results.map((r) => (r.files ? r.files.map(([p, b]) => [p, sha(Buffer.from(b))]) : [r.id, sha(Buffer.from(r.png))]));
    const alone = bytesOf(runJobs(jobs, 1));
    const shared = bytesOf(runJobs(jobs, 3));
    expect(shared).toEqual(alone);
    const inFull = (p) => sha(files.get(p));
    expect(alone[0][0]).toEqual(['outfit-frog.png', inFull('office-collections/outfit-frog.png')]);
    expect(alone[3][0]).toEqual(['parts/hair/long__back.png', inFull('avatar/parts/hair/long__back.png')]);
  }, 60_000);

  it('passes a failing job on, whether alone or on a worker', () => {
    const jobs = [{ kind: 'pet', id: 'corgi' }, { kind: 'unknown' }];
    expect(() => runJobs(jobs, 1)).toThrow(/unknown art job/);
    expect(() => runJobs(jobs, 2)).toThrow(/unknown art job/);
  }, 60_000);
});
