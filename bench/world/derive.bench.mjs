// Derivation of the per-map state for a 256 × 256 map with 2,000 props, each
// step against one plain pass over the cells (reading every wall character
// into a byte grid). Run: npx tsx bench/world/derive.bench.mjs
import { buildAreaIndex, buildFineGrid, deriveSolidGrid, doorRuns, parseWallEdges, WorldMap } from '../../web/world/src/index.ts';
import { generateMap } from './fixtures.mjs';
import { report, time } from './measure.mjs';

const map = generateMap(256, 2000);
const { w, h } = map;

const baseline = time(() => {
  const cells = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) {
    const row = map.walls[y];
    for (let x = 0; x < w; x++) cells[y * w + x] = row.charCodeAt(x) === 46 ? 0 : 1;
  }
  return cells;
});

const { cells, boxes } = deriveSolidGrid(map);
const edges = parseWallEdges(w, h, map.wallEdges);

console.log(`map ${w} × ${h}, ${map.props.length} props, ${map.areas.length} areas, ${boxes.length} boxes`);
report(
  'solid grid and boxes',
  time(() => deriveSolidGrid(map)),
  'one pass over the cells',
  baseline,
);
report(
  'fine grid',
  time(() => buildFineGrid(w, h, cells, boxes)),
  'one pass over the cells',
  baseline,
);
report(
  'area index',
  time(() => buildAreaIndex(map)),
  'one pass over the cells',
  baseline,
);
report(
  'door runs',
  time(() => doorRuns(map, edges)),
  'one pass over the cells',
  baseline,
);
report(
  'whole map install (all of the above and thin walls)',
  time(() => new WorldMap(map), { reps: 5 }),
  'one pass over the cells',
  baseline,
);
