// Movement step per entity per frame with 500 people on the map: the
// collision-checked step (extrapolation of others, the same rule as the
// member's) and the whole world frame (step, seats, high fives, animation
// choice), each against a plain position update over the same entities.
// Run: npx tsx bench/world/movement.bench.mjs
import { canStand, createEntity, OfficeWorld, stepOther, WorldMap } from '../../web/world/src/index.ts';
import { generateMap } from './fixtures.mjs';
import { random, report, time } from './measure.mjs';

const COUNT = 500;
const DT = 1 / 60;
const SPEED = 72;
const map = generateMap(64, 300);
const world = new WorldMap(map);
const rnd = random(11);

function freeSpot() {
  for (;;) {
    const x = 8 + rnd() * (64 * 16 - 16);
    const y = 8 + rnd() * (64 * 16 - 16);
    if (canStand(world, x, y)) return [x, y];
  }
}
const dirs = [-1, 0, 1];
const entities = Array.from({ length: COUNT }, (_, i) => {
  const [x, y] = freeSpot();
  const e = createEntity(i + 2, x, y, 0);
  do {
    e.dx = dirs[Math.floor(rnd() * 3)];
    e.dy = dirs[Math.floor(rnd() * 3)];
  } while (e.dx === 0 && e.dy === 0);
  e.moving = true;
  e.run = rnd() < 0.3;
  return e;
});
const start = entities.map((e) => [e.tx, e.ty]);
const resetPositions = () => entities.forEach((e, i) => ([e.tx, e.ty] = start[i]));

const plain = time(
  () => {
    for (const e of entities) {
      const d = SPEED * (e.run ? 2 : 1) * DT * (e.dx !== 0 && e.dy !== 0 ? 0.70710678 : 1);
      e.tx += e.dx * d;
      e.ty += e.dy * d;
      e.ox *= 0.8;
      e.oy *= 0.8;
    }
  },
  { reps: 200 },
);
resetPositions();

let frames = 0;
const stepped = time(
  () => {
    // Every 2 s of frames the crowd starts again, so people keep walking rather than all standing at walls.
    if (++frames % 120 === 0) resetPositions();
    for (const e of entities) stepOther(world, e, DT, SPEED, 2);
  },
  { reps: 200 },
);

console.log(`${COUNT} people walking on a 64 × 64 map with ${map.props.length} props`);
const per = (ms) => (ms * 1000) / COUNT;
report('collision step per person per frame', per(stepped), 'plain position update', per(plain), 'µs');

// The whole world frame, through the same code the page runs.
const look = { has: () => true, duration: () => 800 };
const office = new OfficeWorld(
  { input() {}, goTo() {}, follow() {}, interact() {}, view() {}, emote() {}, toggleHand() {}, resume() {} },
  {},
  {
    reducedMotion: () => false,
    economy: () => false,
    pageVisible: () => true,
    applauseSound: () => false,
    look: () => look,
    hasSpecial: () => false,
  },
  () => 0,
);
office.hello({
  t: 'hello',
  you: 1,
  role: 'member',
  status: 'available',
  map,
  roster: [],
  cfg: { x: start[0][0], y: start[0][1], speed: SPEED },
});
const bits = (e) => (e.dir & 3) | ((e.dx + 1) << 2) | ((e.dy + 1) << 4) | (e.run ? 64 : 0);
const resend = () => office.applyWorld({ t: 'w', m: entities.map((e, i) => [e.id, start[i][0], start[i][1], bits(e)]) });
resend();
let now = 0;
let n = 0;
const whole = time(
  () => {
    if (++n % 120 === 0) resend();
    now += DT * 1000;
    office.frame(now);
  },
  { reps: 200 },
);
report('whole world frame per person', per(whole), 'plain position update', per(plain), 'µs');
