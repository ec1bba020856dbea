// A generated office for the benchmarks: outer walls, a grid of rooms with
// doors, thin walls along some corridors, and props spread over the floor.
import { random } from './measure.mjs';

const MODELS = [
  ['desk', 'desk'],
  ['chair', 'office_chair'],
  ['couch', 'sofa_three'],
  ['plant', 'plant_small'],
  ['table', 'table_round'],
  ['item', 'fountain'],
  ['bookshelf', 'shelf_tall'],
  ['item', 'tree'],
  ['coffee', 'coffee_machine'],
  ['item', 'bush'],
  ['rug', 'rug_large'],
  ['stairs', 'stairs'],
];

export function generateMap(size, propCount, seed = 7) {
  const rnd = random(seed);
  const rows = [];
  for (let y = 0; y < size; y++) {
    let s = '';
    for (let x = 0; x < size; x++) {
      const border = x === 0 || y === 0 || x === size - 1 || y === size - 1;
      // Room walls every 16 cells, with a 3-cell door in the middle of each side.
      const wallLine = x % 16 === 0 || y % 16 === 0;
      const door = (x % 16 >= 7 && x % 16 <= 9) || (y % 16 >= 7 && y % 16 <= 9);
      s += border || (wallLine && !door) ? '#' : '.';
    }
    rows.push(s);
  }
  const h = Array.from({ length: size + 1 }, (_, y) => (y % 32 === 8 ? '#'.repeat(size) : '.'.repeat(size)));
  const v = Array.from({ length: size }, () => '.'.repeat(size + 1));
  const areas = [];
  for (let y = 0; y + 16 <= size; y += 16) {
    for (let x = 0; x + 16 <= size; x += 16) {
      areas.push({
        id: `a${x}-${y}`,
        name: `Area ${x},${y}`,
        kind: (x + y) % 32 === 0 ? 'room' : 'zone',
        x: x + 1,
        y: y + 1,
        w: 15,
        h: 15,
      });
    }
  }
  const props = [];
  for (let i = 0; i < propCount; i++) {
    const [t, model] = MODELS[Math.floor(rnd() * MODELS.length)];
    props.push({ t, model, x: 1 + Math.floor(rnd() * (size - 4)), y: 1 + Math.floor(rnd() * (size - 4)), rot: Math.floor(rnd() * 4) });
  }
  return { w: size, h: size, walls: rows, wallEdges: { h, v }, props, areas, spawn: { x: 8, y: 8 } };
}
