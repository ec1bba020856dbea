// The characters section of the art review: every constructor part worn by
// a default person (walking front and left, standing right and back), and a
// page that plays every supplied outfit, collection outfit and pet in all
// four facings, action by action, from the sheets and tables the program
// wrote.
import fs from 'node:fs';
import path from 'node:path';
import { Raster } from '../draw/raster.mjs';
import { LAYERS, EMPTY_PARTS } from '../characters/parts/index.mjs';
import { composeFrame, layerColours } from '../characters/render.mjs';
import { pose, PERSON_ACTIONS } from '../characters/pose.mjs';
import { PALETTES } from '../characters/keys.mjs';

// The window of a frame that holds a standing person.
const WINDOW = [24, 36, 48, 58];
const SCALE = 1;
const WALK = PERSON_ACTIONS.find((a) => a.name === 'walk');

const DEFAULT_LOOK = {
  body: 'default',
  eyes: 'classic',
  brows: 'soft',
  mouth: 'smile',
  face: 'default',
  hair: 'short',
  top: 'tshirt',
  bottom: 'trousers',
  shoes: 'sneakers',
};
const COLOURS = layerColours({
  skin: PALETTES.skin[1],
  hair: PALETTES.hair[1],
  eyes: PALETTES.eyes[1],
  top: PALETTES.cloth[4],
  top2: PALETTES.cloth[2],
  bottom: PALETTES.cloth[9],
  shoes: PALETTES.cloth[0],
  shoes2: PALETTES.cloth[7],
  hat: PALETTES.cloth[6],
  glasses: PALETTES.cloth[15],
});

// Frames per row: walk front (8), walk left (8), idle right, idle back.
const STRIP = [
  ...Array.from({ length: 8 }, (_, f) => ['walk', f, 'front']),
  ...Array.from({ length: 8 }, (_, f) => ['walk', f, 'left']),
  ['idle', 0, 'right'],
  ['idle', 0, 'back'],
];

function partRows() {
  const rows = [];
  for (const [layer, entries] of Object.entries(LAYERS))
    for (const e of entries) if (!EMPTY_PARTS.has(e.id)) rows.push({ layer, id: e.id, parts: { ...DEFAULT_LOOK, [layer]: e.id } });
  return rows;
}

function partsSheet(rows) {
  const [wx, wy, ww, wh] = WINDOW;
  const sheet = new Raster(ww * STRIP.length, wh * rows.length);
  rows.forEach((row, r) => {
    STRIP.forEach(([name, f, facing], k) => {
      const frame = composeFrame({ parts: row.parts, colours: COLOURS }, pose(name, f, facing, name === 'walk' ? WALK.frames : 4));
      sheet.blit(frame, k * ww, r * wh, wx, wy, ww, wh);
    });
  });
  return sheet;
}

const STYLE = `body{background:#3a3a44;color:#eee;font:13px sans-serif;margin:16px}
h2{margin:24px 0 8px}.parts{display:flex;flex-wrap:wrap;gap:6px}
.card{background:#c8bca4;padding:4px;color:#222}.card div{display:inline-block}.f{image-rendering:pixelated;background-image:url(characters-parts.png)}
@keyframes walk{from{background-position-x:var(--from)}to{background-position-x:var(--to)}}
canvas{image-rendering:pixelated;background:#c8bca4}select{margin-left:8px}
.actor{display:inline-flex;align-items:flex-end;gap:4px;margin:3px;padding:4px;background:#c8bca4;color:#222}.actor b{width:120px;font-size:11px}`;

function partsHtml(rows) {
  const [, , ww, wh] = WINDOW;
  const w = ww * SCALE;
  const h = wh * SCALE;
  const size = `${ww * STRIP.length * SCALE}px ${wh * rows.length * SCALE}px`;
  return rows
    .map((row, r) => {
      const y = -r * h;
      const walk = (start) =>
        `<div class="f" style="width:${w}px;height:${h}px;background-size:${size};background-position:${-start * w}px ${y}px;--from:${-start * w}px;--to:${-(start + 8) * w}px;animation:walk 0.8s steps(8) infinite"></div>`;
      const still = (k) =>
        `<div class="f" style="width:${w}px;height:${h}px;background-size:${size};background-position:${-k * w}px ${y}px"></div>`;
      return `<div class="card">${row.layer} / ${row.id}<br>${walk(0)}${walk(8)}${still(16)}${still(17)}</div>`;
    })
    .join('\n');
}

// Plays actors from their records: cell, frames [x, y, w, h, trim x, trim y]
// per facing. Sheets come from the art addresses when the page is served
// under /dev/, else from the output folder beside this file.
const PLAYER = `
const base = location.pathname.startsWith('/dev/') ? '/art/' : '../';
const rows = document.getElementById('actors');
const players = [];
function row(label, src, cell, actions, drawSize) {
  const div = document.createElement('div');
  div.className = 'actor';
  const b = document.createElement('b');
  b.textContent = label;
  div.append(b);
  const select = document.createElement('select');
  for (const name of Object.keys(actions)) select.append(new Option(name, name));
  select.value = actions.walk ? 'walk' : Object.keys(actions)[0];
  const scale = drawSize / cell[0];
  const canvases = [0, 1, 2, 3].map(() => {
    const c = document.createElement('canvas');
    c.width = Math.round(cell[0] * scale);
    c.height = Math.round(cell[1] * scale);
    div.append(c);
    return c;
  });
  div.append(select);
  rows.append(div);
  const img = new Image();
  img.src = src;
  const player = { div, select, canvases, img, actions, scale, started: performance.now(), shown: -1 };
  select.onchange = () => (player.started = performance.now());
  players.push(player);
}
// One clock for every row; only rows on screen are drawn, a dozen times a second.
function tick(now) {
  for (const p of players) {
    const box = p.div.getBoundingClientRect();
    if (box.bottom < 0 || box.top > innerHeight || !p.img.complete) continue;
    const a = p.actions[p.select.value];
    // A frame's time stamp can precede the moment the action was chosen.
    const t = Math.max(0, now - p.started) / 1000;
    if (!a.loop && t * a.fps > a.frames[0].length + 6) p.started = now;
    p.canvases.forEach((c, facing) => {
      const frames = a.frames[facing] || a.frames[0];
      const i = a.loop ? Math.floor(t * a.fps) % frames.length : Math.min(Math.floor(t * a.fps), frames.length - 1);
      const [x, y, w, h, tx, ty] = frames[i];
      const g = c.getContext('2d');
      g.imageSmoothingEnabled = false;
      g.clearRect(0, 0, c.width, c.height);
      g.drawImage(p.img, x, y, w, h, tx * p.scale, ty * p.scale, w * p.scale, h * p.scale);
    });
  }
}
setInterval(() => tick(performance.now()), 80);
async function load() {
  const models = await (await fetch(base + 'models/catalogue.json')).json();
  const actors = models.base.actors || {};
  const h = (t) => { const e = document.createElement('h2'); e.textContent = t; rows.append(e); };
  h('Supplied outfits (base pack)');
  for (const [id, a] of Object.entries(actors)) row(id, base + 'models/' + id + '.png?v=' + models.base.version, a.cell, a.actions, 72);
  const collections = await (await fetch(base + 'office-collections/catalogue.json')).json();
  for (const kind of ['outfit', 'pet']) {
    h(kind === 'outfit' ? 'Collection outfits' : 'Collection pets');
    for (const e of Object.values(collections).filter((e) => e.kind === kind))
      row(kind + ':' + e.id, base + 'office-collections/' + e.file + '?v=' + e.sha256.slice(0, 16), [256, 256], e.actions, kind === 'outfit' ? 144 : 120);
  }
}
load();
`;

// The review index's characters section: the parts sheet, and a link to the
// animated page that plays every outfit and pet.
export function charactersSection(characters) {
  return {
    id: 'characters',
    title: 'Characters',
    summary: `Constructor ${characters.manifest.version}: every part worn by a default person (walking front and left, standing right and back).`,
    link: { href: 'characters.html', text: 'Characters (animated)' },
    figures: [{ file: 'characters-parts.png', caption: 'Constructor parts', raster: partsSheet(partRows()), deflate: [9, 4] }],
  };
}

// The animated page; written into the review folder after the index.
export function writeCharacterReview(dir, characters) {
  const rows = partRows();
  const html = `<!doctype html><meta charset="utf-8"><title>Characters</title><style>${STYLE}</style><body>
<h1>Characters</h1>
<p>Constructor ${characters.manifest.version}: ${rows.length} part pictures, each worn by a default person (walking front and left, standing right and back).</p>
<h2>Constructor parts</h2>
<div class="parts">${partsHtml(rows)}</div>
<div id="actors"></div>
<script>${PLAYER}</script>
</body>
`;
  fs.writeFileSync(path.join(dir, 'characters.html'), html);
}
