// Painting the default office's floor picture (at the renderer's texture
// scale) against one pass over its cells that fills each with its area's
// colour on a canvas of the same size. Run: npx tsx bench/art/paint.bench.mjs
import { buildAreaIndex } from '../../web/world/src/index.ts';
import { context2d, scaledCanvas } from '../../web/foundation/src/art/canvas.ts';
import { floorScale } from '../../web/foundation/src/art/createSceneArt.ts';
import { MissingLog } from '../../web/foundation/src/art/missing.ts';
import { bakeClassic } from '../../web/foundation/src/art/painting/classic.ts';
import { bakeFloors } from '../../web/foundation/src/art/painting/floors.ts';
import { WallPainter } from '../../web/foundation/src/art/painting/walls.ts';
import { SpritePainter } from '../../web/foundation/src/art/sprites.ts';
import { demoMap } from '../../service/src/maps/demoMap.ts';
import { report, time } from '../world/measure.mjs';
import { loadedPacks } from './packs.mjs';

const map = demoMap();
const packs = await loadedPacks(['base', 'lavender']);
const make = packs.make;
const scale = floorScale(map);
const index = buildAreaIndex(map);

const cellPass = time(
  () => {
    const { ctx } = scaledCanvas(make, map.w * 16, map.h * 16, scale);
    for (let y = 0; y < map.h; y++) {
      for (let x = 0; x < map.w; x++) {
        const a = map.areas[index[y * map.w + x]];
        ctx.fillStyle = a ? '#eadfc9' : '#aabf9e';
        ctx.fillRect(x * 16, y * 16, 16, 16);
      }
    }
  },
  { reps: 3, rounds: 7 },
);

console.log(`default office ${map.w} × ${map.h} cells at texture scale ${scale}`);
for (const id of ['lavender', 'base']) {
  const painter = new SpritePainter(packs[id], make, new MissingLog(() => {}));
  const daylight = [];
  new WallPainter(make).blockStrips(map, painter, daylight);
  const floors = time(() => bakeFloors(make, map, painter, { scale, daylight }), { reps: 3, rounds: 7 });
  report(`${id}: floor picture`, floors, 'one pass over the cells', cellPass);
}
const basePainter = new SpritePainter(packs.base, make, new MissingLog(() => {}));
const classic = time(() => bakeClassic(make, map, basePainter, {}), { reps: 3, rounds: 7 });
const cellPass1 = time(
  () => {
    const ctx = context2d(make(map.w * 16, map.h * 16));
    for (let y = 0; y < map.h; y++) for (let x = 0; x < map.w; x++) ctx.fillRect(x * 16, y * 16, 16, 16);
  },
  { reps: 3, rounds: 7 },
);
report('classic: pixel-art picture', classic, 'one pass over the cells at scale 1', cellPass1);
