// A pack's part of the review page. Contact sheets: per category, every
// model in every facing at 1x and 2x on the pack's floor, the 2x copy with its
// floor box (cyan), tabletop (yellow) and seat point (red) marked; a sheet of
// the colour variants; and the floors (4 x 4 blocks) with the wall pieces.
import { Raster } from '../draw/raster.mjs';
import { FACINGS } from '../draw/model.mjs';
import { drawText } from './font.mjs';

const GAP = 6;
const LABEL = 8;
const FLOOR_FOR = { base: 'wood_light', lavender: 'floor_main', oak: 'floor_main', loft: 'floor_main' };
const CYAN = [40, 220, 230];
const YELLOW = [250, 220, 40];
const RED = [240, 40, 60];

function tiled(width, height, tile) {
  const r = new Raster(width, height);
  for (let y = 0; y < height; y += tile.height) for (let x = 0; x < width; x += tile.width) r.blit(tile, x, y);
  return r;
}

function floorTile(built, name) {
  const i = built.table.floors[name];
  return built.sheets.floors.crop(i * 32, 0, 32, 32);
}

function sprite(built, id, facing) {
  const rec = built.table.objects[id]?.[facing];
  if (!rec) return null;
  const [x, y, w, h] = rec.rect;
  return { rec, picture: built.sheets.objects.crop(x, y, w, h) };
}

function marks(r, rec, x, y, s) {
  const [fx0, fy0, fx1, fy1] = rec.floor;
  r.strokeRect(x + fx0 * s, y + fy0 * s, Math.max(1, (fx1 - fx0) * s), Math.max(1, (fy1 - fy0) * s), CYAN);
  if (rec.top) {
    const [tx0, ty0, tx1, ty1] = rec.top;
    r.strokeRect(x + tx0 * s, y + ty0 * s, (tx1 - tx0) * s, (ty1 - ty0) * s, YELLOW);
  }
  if (rec.seat) {
    // The sitting point: offset from the bottom centre of the seat cell.
    const [ox, oy] = rec.seat.offset;
    const cx = x + (fx0 + 16) * s + ox * s;
    const cy = y + (fy0 + 32) * s + oy * s;
    r.fillRect(cx - 2, cy, 5, 1, RED);
    r.fillRect(cx, cy - 2, 1, 5, RED);
  }
}

// Rows of models: each row shows the four facings at 1x, then at 2x.
function contactSheet(built, ids) {
  const rows = ids.map((id) => {
    const cells = FACINGS.map((f) => sprite(built, id, f));
    const w1 = cells.reduce((a, c) => a + (c ? c.picture.width + GAP : 0), 0);
    const w2 = cells.reduce((a, c) => a + (c ? c.picture.width * 2 + GAP : 0), 0);
    const h = Math.max(...cells.map((c) => (c ? c.picture.height * 2 : 0)));
    return { id, cells, width: Math.max(w1 + w2 + GAP * 3, id.length * 4 + GAP), height: h + GAP + LABEL };
  });
  const width = Math.max(...rows.map((r) => r.width)) + GAP;
  const height = rows.reduce((a, r) => a + r.height, GAP);
  const sheet = tiled(width, height, floorTile(built, FLOOR_FOR[built.id]));
  let y = GAP;
  for (const row of rows) {
    // The name goes under the row's pictures, which stand on a common line.
    const base = y + row.height - GAP - LABEL;
    sheet.fillRect(GAP - 1, base + 1, row.id.length * 4 + 1, 7, [30, 28, 40]);
    drawText(sheet, row.id, GAP, base + 2, [240, 240, 240]);
    let x = GAP;
    for (const c of row.cells) {
      if (!c) continue;
      sheet.blit(c.picture, x, base - c.picture.height);
      x += c.picture.width + GAP;
    }
    x += GAP * 2;
    for (const c of row.cells) {
      if (!c) continue;
      const top = base - c.picture.height * 2;
      sheet.blit(c.picture, x, top, 0, 0, c.picture.width, c.picture.height, 2);
      marks(sheet, c.rec, x, top, 2);
      x += c.picture.width * 2 + GAP;
    }
    y += row.height;
  }
  return sheet;
}

// Every colour variant's front picture, one base per row.
function colourSheet(built) {
  const bases = [
    ...new Set(
      Object.values(built.table.catalog)
        .filter((e) => e.colour)
        .map((e) => e.base),
    ),
  ];
  const rows = bases.map((b) =>
    Object.keys(built.table.catalog)
      .filter((id) => built.table.catalog[id].base === b)
      .map((id) => sprite(built, id, 'front')),
  );
  const width = Math.max(...rows.map((r) => r.reduce((a, c) => a + c.picture.width + GAP, GAP)));
  const heights = rows.map((r) => Math.max(...r.map((c) => c.picture.height)) + GAP);
  const sheet = tiled(
    width,
    heights.reduce((a, h) => a + h, GAP),
    floorTile(built, FLOOR_FOR[built.id]),
  );
  let y = GAP;
  rows.forEach((r, i) => {
    let x = GAP;
    for (const c of r) {
      sheet.blit(c.picture, x, y + heights[i] - GAP - c.picture.height);
      x += c.picture.width + GAP;
    }
    y += heights[i];
  });
  return sheet;
}

// Floors as 4 x 4 blocks at 1x; wall runs (end, faces, window, end) with
// caps behind, and every piece of the wall sheet.
function floorsAndWalls(built) {
  const names = Object.keys(built.table.floors);
  const per = 8;
  const block = 128 + GAP;
  const wallNames = Object.keys(built.table.walls);
  const materials = wallNames.filter((n) => built.table.walls[`${n}_window`]);
  const wallsHeight = materials.length * (128 + 64 + GAP * 2);
  const sheet = new Raster(Math.max(per * block, 1024) + GAP, Math.ceil(names.length / per) * block + wallsHeight + 420);
  sheet.fillRect(0, 0, sheet.width, sheet.height, [60, 62, 72]);
  names.forEach((name, i) => {
    const tile = floorTile(built, name);
    const x = GAP + (i % per) * block;
    const y = GAP + Math.floor(i / per) * block;
    for (let k = 0; k < 16; k++) sheet.blit(tile, x + (k % 4) * 32, y + Math.floor(k / 4) * 32);
  });
  let y = GAP + Math.ceil(names.length / per) * block;
  const piece = (name) => {
    const [x, yy, w, h] = built.table.walls[name];
    return built.sheets.walls.crop(x, yy, w, h);
  };
  const floor = floorTile(built, FLOOR_FOR[built.id]);
  for (const m of materials) {
    // Caps of a wall running away from the viewer, then a run facing us.
    for (let k = 0; k < 3; k++) sheet.blit(piece(`cap_${m}`), GAP, y + k * 64 - 64 + 64);
    const run = [m, m, `${m}_window`, m, m, `${m}_window`, m];
    const x0 = GAP + 64 + 12;
    // Wall pieces are drawn at 64 sheet pixels per cell, so the floor is shown at 2x beside them.
    for (let k = 0; k < 2; k++) for (let j = 0; j < run.length; j++) sheet.blit(floor, x0 + j * 64, y + 128 + k * 64, 0, 0, 32, 32, 2);
    sheet.blit(piece(`${m}_end_left`), x0 - 12, y);
    run.forEach((n, k) => sheet.blit(piece(n), x0 + k * 64, y));
    sheet.blit(piece(`${m}_end_right`), x0 + run.length * 64, y);
    y += 128 + 64 + GAP * 2;
  }
  let x = GAP;
  let rowH = 0;
  for (const name of wallNames.filter((n) => n.startsWith('decor_') || n.startsWith('glass'))) {
    const p = piece(name);
    if (x + p.width > sheet.width) {
      x = GAP;
      y += rowH + GAP;
      rowH = 0;
    }
    sheet.blit(p, x, y);
    x += p.width + GAP;
    rowH = Math.max(rowH, p.height);
  }
  return sheet.crop(0, 0, sheet.width, Math.min(sheet.height, y + rowH + GAP));
}

// A pack's section: its sheets as served, then the contact sheets by
// category, its colour variants and its floors and walls.
export function packSection(built) {
  const byCategory = {};
  for (const [id, entry] of Object.entries(built.table.catalog)) {
    if (entry.colour) continue;
    (byCategory[entry.category] ??= []).push(id);
  }
  const { version } = built.table;
  const base = built.id === 'base' ? '/art/models' : `/art/models/${built.id}`;
  const figures = Object.keys(built.png).map((sheet) => ({
    src: `${base}/${sheet}.png?v=${version}`,
    caption: `${sheet}.png, as the page loads it`,
  }));
  figures.push({
    file: `${built.id}-floors-walls.png`,
    caption: 'floors in 4 x 4 blocks, wall runs with their ends and caps',
    raster: floorsAndWalls(built),
  });
  for (const [category, ids] of Object.entries(byCategory)) {
    const withFg = ids.flatMap((id) => (built.table.objects[`${id}__seatfg`] ? [id, `${id}__seatfg`] : [id]));
    figures.push({
      file: `${built.id}-${category}.png`,
      caption: `${category}: ${ids.length} models`,
      raster: contactSheet(built, withFg),
    });
  }
  if (built.id !== 'base') figures.push({ file: `${built.id}-colours.png`, caption: 'colour variants', raster: colourSheet(built) });
  const models = Object.keys(built.table.catalog).length;
  return {
    id: `pack-${built.id}`,
    title: `Pack "${built.id}"`,
    pack: built.id,
    summary: `version ${version}; ${models} catalogue entries, ${Object.keys(built.table.floors).length} floor tiles, ${Object.keys(built.table.walls).length} wall pieces. Models in every facing at 1x and 2x; at 2x the floor box is cyan, the tabletop yellow, the seat point red.`,
    figures,
  };
}
