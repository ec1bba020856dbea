// Builds every pack: sheets as PNG bytes and the JSON table, with the
// version as a content hash of both.
import { createHash } from 'node:crypto';
import { PACKS, STYLE_PACKS } from './packs/styles.mjs';
import { buildObjects } from './sheets/objects.mjs';
import { buildFloors } from './sheets/floors.mjs';
import { buildWalls } from './sheets/walls.mjs';

export const PACK_IDS = ['base', ...STYLE_PACKS];

// extra: sheets (PNG bytes) and table fields a pack also carries, such as the
// base pack's animated characters; they count towards the version.
export function buildPack(id, extra = { png: {}, table: {} }) {
  const pack = PACKS[id];
  const objects = buildObjects(pack);
  const floors = buildFloors(id);
  const walls = buildWalls(pack, pack.palette);
  const sheets = { objects: objects.sheet, floors: floors.sheet, walls: walls.sheet };
  const png = { ...Object.fromEntries(Object.entries(sheets).map(([k, r]) => [k, r.toPng()])), ...extra.png };
  const table = { objects: objects.objects, floors: floors.floors, walls: walls.walls, catalog: objects.catalog, ...extra.table };
  const hash = createHash('sha256');
  for (const k of Object.keys(png).sort()) hash.update(png[k]);
  hash.update(JSON.stringify(table));
  return { id, sheets, png, table: { ...table, version: hash.digest('hex').slice(0, 12) } };
}
