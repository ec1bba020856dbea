// Draws the starting office as a plain top-down diagram, for reviewing its
// layout without the page: cells coloured by area, walls dark, solid props
// as filled boxes, seats and other walk-on props as outlines, doors orange,
// the entrance red. Run: npx tsx service/src/maps/preview.mjs [out.png]
import { writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import { CELL, footprintRect, solidRect, WorldMap } from '@zarn/world';
import { demoMap } from './demoMap.ts';

const SCALE = 12; // image pixels per cell
const PX = SCALE / CELL; // image pixels per world pixel

const AREA_COLOURS = [
  [178, 214, 160],
  [222, 214, 190],
  [205, 184, 150],
  [238, 226, 196],
  [226, 218, 200],
  [168, 214, 204],
  [230, 236, 240],
  [190, 200, 236],
  [200, 190, 236],
  [214, 236, 190],
  [236, 200, 214],
  [240, 220, 170],
];
const WALL = [60, 56, 80];
const VOID = [24, 26, 38];
const FLOOR = [200, 200, 200];
const SOLID = [110, 84, 64];
const SEAT = [40, 110, 200];
const OTHER = [150, 60, 170];
const ITEM = [30, 30, 30];
const DOOR = [245, 140, 30];
const SPAWN = [220, 40, 40];
const GRID = 0.93; // cell borders darkened by this factor

function paint(png, x0, y0, w, h, rgb, mix = 1) {
  for (let y = Math.max(0, Math.floor(y0)); y < Math.min(png.height, Math.ceil(y0 + h)); y++) {
    for (let x = Math.max(0, Math.floor(x0)); x < Math.min(png.width, Math.ceil(x0 + w)); x++) {
      const i = (y * png.width + x) * 4;
      for (let c = 0; c < 3; c++) png.data[i + c] = Math.round(png.data[i + c] * (1 - mix) + rgb[c] * mix);
      png.data[i + 3] = 255;
    }
  }
}

function outline(png, x, y, w, h, rgb) {
  paint(png, x, y, w, 1, rgb);
  paint(png, x, y + h - 1, w, 1, rgb);
  paint(png, x, y, 1, h, rgb);
  paint(png, x + w - 1, y, 1, h, rgb);
}

export function drawMap(map) {
  const world = new WorldMap(map);
  const png = new PNG({ width: map.w * SCALE, height: map.h * SCALE });
  for (let cy = 0; cy < map.h; cy++) {
    for (let cx = 0; cx < map.w; cx++) {
      const ch = map.walls[cy]?.[cx] ?? ' ';
      const area = world.areaOfCell(cx, cy);
      const rgb = ch === '#' ? WALL : ch === ' ' ? VOID : area >= 0 ? AREA_COLOURS[area % AREA_COLOURS.length] : FLOOR;
      paint(png, cx * SCALE, cy * SCALE, SCALE, SCALE, rgb);
      if (ch === '.')
        outline(
          png,
          cx * SCALE,
          cy * SCALE,
          SCALE,
          SCALE,
          rgb.map((v) => v * GRID),
        );
    }
  }
  for (const door of world.doors) {
    const [x, y, w, h] = door.rect;
    paint(png, x * PX, y * PX, w * PX, h * PX, DOOR, 0.8);
  }
  for (const prop of map.props) {
    const [x, y, w, h] = footprintRect(prop, world.tables);
    if (prop.t === 'item') {
      const ix = prop.x * CELL + (prop.dx ?? 8);
      const iy = prop.y * CELL + (prop.dy ?? 13);
      paint(png, ix * PX - 1, iy * PX - 1, 3, 3, ITEM);
      continue;
    }
    const solid = solidRect(prop, world.tables);
    if (prop.t === 'rug') {
      outline(png, x * PX + 1, y * PX + 1, w * PX - 2, h * PX - 2, OTHER);
      continue;
    }
    if (solid) paint(png, solid[0] * PX, solid[1] * PX, solid[2] * PX, solid[3] * PX, SOLID, 0.85);
    outline(png, x * PX, y * PX, w * PX, h * PX, solid ? SOLID : prop.t === 'chair' || prop.t === 'couch' ? SEAT : OTHER);
    if (prop.t === 'chair' || prop.t === 'couch') {
      // A tick on the side the seat faces: 0 down, 1 left, 2 up, 3 right.
      const rot = (((prop.rot ?? 0) % 4) + 4) % 4;
      const cx = x * PX + (w * PX) / 2;
      const cy = y * PX + (h * PX) / 2;
      const [dx, dy] = [
        [0, 1],
        [-1, 0],
        [0, -1],
        [1, 0],
      ][rot];
      paint(png, cx + dx * (w * PX) * 0.3 - 1.5, cy + dy * (h * PX) * 0.3 - 1.5, 3, 3, SEAT);
    }
  }
  for (const box of world.boxes) outline(png, box[0] * PX, box[1] * PX, Math.max(1, box[2] * PX), Math.max(1, box[3] * PX), SOLID);
  paint(png, map.spawn.x * SCALE + 3, map.spawn.y * SCALE + 3, SCALE - 6, SCALE - 6, SPAWN);
  return PNG.sync.write(png);
}

const out = process.argv[2] ?? 'build/artifacts/office-map.png';
const map = demoMap({ slug: 'lobby', name: 'Lobby' }, { id: 1, name: 'Owner' });
writeFileSync(out, drawMap(map));
console.log(`wrote ${out}`);
map.areas.forEach((area, i) =>
  console.log(`${String(i).padStart(2)} ${area.name} (${area.kind}) rgb(${AREA_COLOURS[i % AREA_COLOURS.length].join(',')})`),
);
