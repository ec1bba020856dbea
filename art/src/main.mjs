// The art program: `node art/src/main.mjs --out <dir>` writes
//   <dir>/models/{objects,floors,walls}.png and table.json   (base pack)
//   <dir>/models/<pack>/{objects,floors,walls}.png, table.json (style packs)
//   <dir>/models/catalogue.json   every pack's table in one
//   <dir>/studio-furniture.png    the studio pack's objects sheet
//   <dir>/model-sizes.json        footprints at rotation 0 of every model
//   <dir>/models/human_<outfit>.png  the supplied outfits (base pack `actors`)
//   <dir>/avatar/                 the constructor's manifest and part pictures
//   <dir>/office-collections/     collection outfits and pets, catalogue.json
//   <dir>/activity-icons/         the activity icons (SVG, PNG, JPEG by name)
//   <dir>/review/                 the review page (index.html) and its sheets
// Output is skipped when <dir>/source-hash matches the program's sources.
// The world's size table (web/world/data/model-sizes.json) is this program's
// model-sizes.json as committed; --world-sizes rewrites it, and a test checks
// that the two agree.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createHash } from 'node:crypto';
import { buildPack, PACK_IDS } from './build.mjs';
import { modelSizes, formatSizes } from './sizes.mjs';
import { writeReview } from './review/page.mjs';
import { writeIcons } from './icons/icons.mjs';
import { buildCharacters } from './characters/index.mjs';
import { writeCharacterReview } from './review/characters.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function listFiles(dir) {
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .sort((a, b) => (a.name < b.name ? -1 : 1))
    .flatMap((e) =>
      e.isDirectory()
        ? listFiles(path.join(dir, e.name))
        : e.name.endsWith('.mjs') && !e.name.endsWith('.test.mjs')
          ? [path.join(dir, e.name)]
          : [],
    );
}

// A hash of the program's own sources and its PNG writer's version.
export function sourceHash() {
  const hash = createHash('sha256');
  for (const file of listFiles(here)) {
    hash.update(path.relative(here, file));
    hash.update(fs.readFileSync(file));
  }
  const pngjs = JSON.parse(fs.readFileSync(path.join(here, '../../node_modules/pngjs/package.json'), 'utf8'));
  hash.update(`pngjs ${pngjs.version}`);
  return hash.digest('hex');
}

export function generate(out, { force = false, review = true } = {}) {
  const stamp = path.join(out, 'source-hash');
  const wanted = sourceHash();
  if (!force && fs.existsSync(stamp) && fs.readFileSync(stamp, 'utf8') === wanted) return { skipped: true };
  fs.rmSync(stamp, { force: true });
  const characters = buildCharacters();
  for (const dir of ['avatar', 'office-collections']) fs.rmSync(path.join(out, dir), { recursive: true, force: true });
  for (const [file, bytes] of characters.files) {
    fs.mkdirSync(path.dirname(path.join(out, file)), { recursive: true });
    fs.writeFileSync(path.join(out, file), bytes);
  }
  const packs = {};
  for (const id of PACK_IDS) {
    const built = id === 'base' ? buildPack(id, { png: characters.actorSheets, table: { actors: characters.actors } }) : buildPack(id);
    const dir = id === 'base' ? path.join(out, 'models') : path.join(out, 'models', id);
    fs.mkdirSync(dir, { recursive: true });
    for (const [sheet, bytes] of Object.entries(built.png)) fs.writeFileSync(path.join(dir, `${sheet}.png`), bytes);
    fs.writeFileSync(path.join(dir, 'table.json'), JSON.stringify(built.table));
    packs[id] = built;
  }
  fs.writeFileSync(
    path.join(out, 'models', 'catalogue.json'),
    JSON.stringify(Object.fromEntries(PACK_IDS.map((id) => [id, packs[id].table]))),
  );
  fs.writeFileSync(path.join(out, 'studio-furniture.png'), packs.lavender.png.objects);
  fs.writeFileSync(path.join(out, 'model-sizes.json'), formatSizes(modelSizes(packs)));
  writeIcons(path.join(out, 'activity-icons'));
  if (review) {
    writeReview(path.join(out, 'review'), packs, characters);
    writeCharacterReview(path.join(out, 'review'), characters);
  }
  fs.writeFileSync(stamp, wanted);
  return { skipped: false, packs, characters };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf('--out');
  if (at < 0 || !args[at + 1]) {
    console.error('usage: node art/src/main.mjs --out <dir> [--force] [--no-review] [--world-sizes]');
    process.exit(2);
  }
  const started = Date.now();
  const result = generate(args[at + 1], { force: args.includes('--force'), review: !args.includes('--no-review') });
  if (args.includes('--world-sizes'))
    fs.copyFileSync(path.join(args[at + 1], 'model-sizes.json'), path.join(here, '../../web/world/data/model-sizes.json'));
  console.log(result.skipped ? 'art: up to date' : `art: wrote ${PACK_IDS.join(', ')} in ${Date.now() - started} ms`);
}
