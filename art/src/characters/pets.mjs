// Collection pets: small animals drawn from one body plan (a body, a head,
// four legs or two feet, ears, a tail and extras), posed per action. The
// drawing grid is 80 x 80 with the feet on (40, 75), two pixels per world
// pixel; the sheet enlarges it to the 256-pixel cell.
import { ellipse, box, polygon, union, minus, capsule, ShapeCanvas } from './canvas.mjs';
import { shades } from './keys.mjs';

export const PET_GRID = [80, 80];
export const PET_GROUND = [40, 75];

const action = (name, frames, fps, loop = true) => ({ name, frames, fps, loop });
export const PET_ACTIONS = [
  action('idle', 4, 5),
  action('walk', 8, 10),
  action('run', 8, 14),
  action('sit', 4, 4),
  action('sleep', 4, 3),
  action('greet', 6, 8, false),
];

const pet = (id, animal) => [id, animal];

// plan: 'quad' (four legs) or 'upright' (a round body on two feet, or floating).
export const PETS = Object.fromEntries([
  pet('corgi', { plan: 'quad', a: '#e0902e', b: '#f8f0e0', ears: 'pointy', tail: 'stub', legs: 'short' }),
  pet('calico', { plan: 'quad', a: '#f0f0f4', b: '#e0902e', c: '#3c2e48', ears: 'pointy', tail: 'long', spots: true }),
  pet('shadow-cat', { plan: 'quad', a: '#34304a', b: '#5a5478', eyes: '#f0d848', ears: 'pointy', tail: 'long' }),
  pet('dragon', { plan: 'quad', a: '#58a858', b: '#f0d848', ears: 'horns', tail: 'spade', extras: ['wings', 'spikes'] }),
  pet('owl', { plan: 'upright', a: '#a07048', b: '#f0e0c0', ears: 'tufts', extras: ['wings', 'beak'] }),
  pet('moon-fox', { plan: 'quad', a: '#6a7ad0', b: '#f0f0f4', ears: 'pointy', tail: 'fluffy', extras: ['moon'] }),
  pet('cloud-rabbit', { plan: 'quad', a: '#f4f4fa', b: '#c8d8f0', ears: 'long', tail: 'puff', legs: 'short' }),
  pet('turtle', { plan: 'quad', a: '#7ab068', b: '#8a6a3a', ears: 'none', tail: 'stub', legs: 'short', extras: ['shell'] }),
  pet('hedgehog', { plan: 'quad', a: '#d8b890', b: '#7a5a3a', ears: 'round', tail: 'none', legs: 'short', extras: ['spines'] }),
  pet('axolotl', { plan: 'quad', a: '#f4a8c0', b: '#e05880', ears: 'gills', tail: 'fin', legs: 'short' }),
  pet('kitsune', { plan: 'quad', a: '#f0a040', b: '#f8f0e0', ears: 'pointy', tail: 'fluffy', extras: ['tails'] }),
  pet('star-cat', { plan: 'quad', a: '#3a4a90', b: '#f0d848', ears: 'pointy', tail: 'long', extras: ['star'] }),
  pet('ghost', { plan: 'upright', a: '#eef0fa', b: '#b8c0e0', ears: 'none', float: true }),
  pet('penguin', { plan: 'upright', a: '#2e3444', b: '#f4f4f8', ears: 'none', extras: ['beak', 'flippers'] }),
  pet('raccoon', { plan: 'quad', a: '#8a8a98', b: '#e8e8ec', c: '#3c3848', ears: 'round', tail: 'ringed', extras: ['mask'] }),
  pet('angel-cat', { plan: 'quad', a: '#f8f4f0', b: '#f0d0a0', ears: 'pointy', tail: 'long', extras: ['halo', 'wings'] }),
  pet('heart-bunny', { plan: 'quad', a: '#f4b8c8', b: '#e05070', ears: 'long', tail: 'puff', legs: 'short', extras: ['heart'] }),
  pet('spirit-cat', { plan: 'quad', a: '#a8e8e0', b: '#f0f8ff', ears: 'pointy', tail: 'long', float: true }),
  pet('imp', { plan: 'upright', a: '#c04848', b: '#f0a038', ears: 'horns', tail: 'spade', extras: ['wings'] }),
  pet('shark', { plan: 'upright', a: '#6a8ab0', b: '#f0f0f4', ears: 'fin', tail: 'fin', float: true, extras: ['teeth'] }),
  pet('music-cat', { plan: 'quad', a: '#f0a860', b: '#f8f0e0', ears: 'pointy', tail: 'long', extras: ['headphones'] }),
  pet('froglet', { plan: 'upright', a: '#6ac050', b: '#e8f0a0', ears: 'frog', legs: 'short' }),
  pet('chef-corgi', { plan: 'quad', a: '#e0902e', b: '#f8f0e0', ears: 'pointy', tail: 'stub', legs: 'short', extras: ['chef'] }),
  pet('polar-bear', { plan: 'quad', a: '#f4f4f8', b: '#d8dce8', ears: 'round', tail: 'stub' }),
  pet('cozy-cat', { plan: 'quad', a: '#a0765a', b: '#f0e0d0', ears: 'pointy', tail: 'long', extras: ['scarf'] }),
  pet('fortune-familiar', {
    plan: 'upright',
    a: '#8860d0',
    b: '#f0d848',
    ears: 'pointy',
    tail: 'spade',
    float: true,
    extras: ['coin', 'halo'],
  }),
]);

export const PET_IDS = Object.keys(PETS);

export function petRamps(animal) {
  return {
    a: shades(animal.a),
    b: shades(animal.b),
    c: shades(animal.c ?? '#3c2e48'),
    e: shades(animal.eyes ?? '#2e2a3a'),
    ink: shades('#2e2a3a'),
  };
}

// Motion of one frame: body rise, leg swing, head tilt, posture.
function motion(name, f, frames) {
  const ph = (f / frames) * Math.PI * 2;
  const m = { bob: 0, swing: 0, lift: 0, lift2: 0, sit: false, lie: false, closed: false, wag: 0, hop: 0 };
  if (name === 'idle') m.bob = f % 4 === 2 ? 1 : 0;
  if (name === 'walk' || name === 'run') {
    m.swing = Math.sin(ph) * (name === 'run' ? 3.5 : 2.2);
    m.lift = Math.max(0, Math.cos(ph)) * (name === 'run' ? 2 : 1);
    m.lift2 = Math.max(0, -Math.cos(ph)) * (name === 'run' ? 2 : 1);
    m.bob = Math.abs(Math.sin(ph)) > 0.7 ? -1 : 0;
    if (name === 'run') m.bob = Math.abs(Math.sin(ph)) > 0.7 ? -2 : 0;
    m.wag = Math.sin(ph * 2);
  }
  if (name === 'sit') {
    m.sit = true;
    m.wag = f % 2 ? 1 : -1;
  }
  if (name === 'sleep') {
    m.lie = true;
    m.closed = true;
    m.bob = f >= 2 ? 1 : 0;
  }
  if (name === 'greet') {
    m.hop = [0, -2, -4, -2, 0, 0][f % 6];
    m.wag = f % 2 ? 1.5 : -1.5;
  }
  return m;
}

function eyes(c, animal, hx, hy, facing, closed) {
  if (facing === 'back') return;
  const cols = facing === 'front' ? [hx - 3.5, hx + 2.5] : [hx + (facing === 'left' ? -3.5 : 2.5)];
  for (const x of cols) {
    if (closed) {
      c.dot(Math.floor(x), Math.floor(hy + 1), 'ink', 0, 9);
      c.dot(Math.floor(x) + 1, Math.floor(hy + 1), 'ink', 0, 9);
    } else {
      c.dot(Math.floor(x), Math.floor(hy), 'e', 0, 9);
      c.dot(Math.floor(x) + 1, Math.floor(hy), 'e', 0, 9);
      c.dot(Math.floor(x), Math.floor(hy + 1), 'white', 0, 9);
      c.dot(Math.floor(x) + 1, Math.floor(hy + 1), 'e', 1, 9);
    }
  }
}

function earShapes(kind, hx, hy, r, facing) {
  const sides = facing === 'front' || facing === 'back' ? [-1, 1] : [facing === 'left' ? 1 : -1];
  const out = [];
  for (const s of sides) {
    const ex = hx + s * (facing === 'front' || facing === 'back' ? r * 0.6 : r * 0.3);
    if (kind === 'pointy')
      out.push(
        polygon([
          [ex - 3, hy - r + 2],
          [ex + s * 1.5, hy - r - 5],
          [ex + 3, hy - r + 2],
        ]),
      );
    if (kind === 'round') out.push(ellipse(ex, hy - r + 1, 2.6, 2.6));
    if (kind === 'long') out.push(ellipse(ex, hy - r - 5, 2, 6));
    if (kind === 'horns')
      out.push(
        polygon([
          [ex - 1.5, hy - r + 2],
          [ex + s * 2.5, hy - r - 4],
          [ex + 1.5, hy - r + 2],
        ]),
      );
    if (kind === 'tufts')
      out.push(
        polygon([
          [ex - 2.5, hy - r + 2],
          [ex + s * 3, hy - r - 3],
          [ex + 2, hy - r + 1],
        ]),
      );
    if (kind === 'gills')
      for (const k of [-2, 0, 2]) out.push(capsule([hx + s * (r - 1), hy + k * 0.8], [hx + s * (r + 3.5), hy - 2 + k * 1.6], 1));
    if (kind === 'frog') out.push(ellipse(hx + s * (r * 0.5), hy - r + 0.5, 3, 3));
  }
  if (kind === 'fin')
    out.push(
      polygon([
        [hx - 3, hy - r + 1],
        [hx + (facing === 'right' ? -2 : 2), hy - r - 6],
        [hx + 3, hy - r + 1],
      ]),
    );
  return out;
}

function tailShape(kind, x, y, dir, wag) {
  switch (kind) {
    case 'long':
      return capsule([x, y], [x + dir * 6, y - 7 - wag], 1.4);
    case 'fluffy':
      return ellipse(x + dir * 4, y - 4 - wag, 4.5, 3.5);
    case 'stub':
      return ellipse(x + dir * 1, y - 1 - wag * 0.5, 2, 2);
    case 'puff':
      return ellipse(x + dir * 1, y - 1, 2.6, 2.6);
    case 'ringed':
      return capsule([x, y], [x + dir * 7, y - 5 - wag], 2.2);
    case 'spade':
      return union(
        capsule([x, y], [x + dir * 6, y - 3 - wag], 1),
        polygon([
          [x + dir * 5, y - 6 - wag],
          [x + dir * 9, y - 3 - wag],
          [x + dir * 5, y - 1 - wag],
        ]),
      );
    case 'fin':
      return polygon([
        [x, y - 2],
        [x + dir * 7, y - 6 - wag],
        [x + dir * 6, y + 2],
      ]);
    default:
      return null;
  }
}

export function drawPet(animal, name, f, facing, frames) {
  const c = new ShapeCanvas(PET_GRID[0], PET_GRID[1]);
  const m = motion(name, f, frames);
  const [gx, gy] = PET_GROUND;
  const side = facing === 'left' || facing === 'right';
  const d = facing === 'left' ? -1 : 1;
  const lift = (animal.float ? -4 + (f % 4 < 2 ? 0 : -1) : 0) + m.bob + m.hop;
  const A = (z, extra) => ({ ramp: 'a', z, ...extra });
  const B = (z, extra) => ({ ramp: 'b', z, ...extra });
  const legLen = animal.legs === 'short' ? 3 : 5;
  let hx;
  let hy;
  const hr = animal.plan === 'upright' ? 8 : 6.5;

  if (animal.plan === 'quad') {
    // Seen from the front or back the body hides most of the legs.
    const bodyY = gy - legLen - 4 + lift + (m.lie ? legLen : 0) + (side ? 0 : 2);
    const bw = side ? 9 : 7;
    const bh = m.sit ? 5.5 : 4.5;
    // Legs: four in profile (far pair darker, behind), two pairs from the front.
    if (!m.lie) {
      const pairs = side ? [-5, 5] : [-3.5, 3.5];
      pairs.forEach((ox, k) => {
        const sw = side ? (k === 0 ? m.swing : -m.swing) : 0;
        const lf = k === 0 ? m.lift : m.lift2;
        const x = gx + ox * (side ? d : 1);
        if (m.sit && side && k === 0) return;
        c.draw(capsule([x, bodyY + 1], [x + sw * d, gy - 1 - lf + (animal.float ? lift : 0)], 1.6), A(side ? -1 : 0.2));
        if (side)
          c.draw(capsule([x - 1.5 * d, bodyY + 1], [x - 1.5 * d - sw * d, gy - 1 + (animal.float ? lift : 0)], 1.6), A(-2, { tone: 1 }));
      });
    }
    const body = m.sit && side ? ellipse(gx - d * 2, bodyY - 1, bw - 2, bh + 1.5) : ellipse(gx, bodyY, bw, bh);
    c.draw(body, A(0));
    if (animal.spots) c.draw(ellipse(gx + (side ? -d * 3 : 2), bodyY - 1.5, 3, 2), { ramp: 'b', z: 0.5, rim: false });
    if (!side) c.draw(ellipse(gx, bodyY + 1, bw - 3, bh - 2), B(0.4, { rim: false }));
    hx = side ? gx + d * (m.lie ? 7 : 7.5) : gx;
    hy = bodyY - (m.lie ? 2 : m.sit ? 8 : side ? 6 : 5);
    const tx = side ? gx - d * (bw - 1) : gx;
    const tail = tailShape(animal.tail, tx, bodyY - 1, side ? -d : 1, m.wag);
    if (tail) c.draw(tail, animal.tail === 'puff' ? B(facing === 'back' ? 1 : -0.5) : A(facing === 'back' ? 1 : -0.5));
    if (animal.extras?.includes('tails') && tail) {
      c.draw(tailShape('fluffy', tx, bodyY - 1, side ? -d : -1, -m.wag), A(facing === 'back' ? 0.9 : -0.6));
    }
    if (animal.extras?.includes('shell'))
      c.draw(minus(ellipse(gx, bodyY - 1, bw + 1, bh + 2), box(0, bodyY + 1.5, 80, 10)), B(0.6, { shine: true }));
    if (animal.extras?.includes('spines'))
      for (let k = -3; k <= 3; k++)
        c.draw(
          polygon([
            [gx + k * 2 - 1.5, bodyY - 2],
            [gx + k * 2.3, bodyY - bh - 3],
            [gx + k * 2 + 1.5, bodyY - 2],
          ]),
          B(0.7),
        );
    if (animal.extras?.includes('spikes'))
      for (const k of [-1, 1])
        c.draw(
          polygon([
            [gx + k * 3 - 1.5, bodyY - bh + 1],
            [gx + k * 3, bodyY - bh - 2],
            [gx + k * 3 + 1.5, bodyY - bh + 1],
          ]),
          B(0.7),
        );
  } else {
    // Upright: a round body that is also most of the head.
    const by = gy - 8 + lift;
    const sway = m.swing * 0.4;
    if (!animal.float) {
      for (const s of [-1, 1])
        c.draw(
          ellipse(gx + s * 3 + (side ? 0 : s * (m.lift > 0 ? 0.5 : 0)), gy - 1.5 - (s < 0 ? m.lift : 0), 2.6, 1.6),
          B(side && s > 0 ? -1 : 0.1),
        );
    }
    c.draw(ellipse(gx + sway, by - 1, 8.5, 8.5), A(0));
    if (facing !== 'back') c.draw(ellipse(gx + sway + (side ? d * 2.5 : 0), by + 1.5, side ? 4 : 5.5, 5), B(0.3, { rim: false }));
    if (animal.float)
      c.draw(
        polygon([
          [gx - 7.5, by + 3],
          [gx - 4, by + 10],
          [gx - 1, by + 7],
          [gx + 2, by + 10],
          [gx + 5, by + 7],
          [gx + 7.5, by + 3],
        ]),
        A(-0.1),
      );
    hx = gx + sway + (side ? d * 1.5 : 0);
    hy = by - 3;
    const tail = tailShape(animal.tail, gx - (side ? d * 7 : 0), by + 3, side ? -d : 1, m.wag);
    if (tail) c.draw(tail, A(facing === 'back' ? 1 : -0.5));
    if (animal.extras?.includes('flippers'))
      for (const s of side ? [d] : [-1, 1]) c.draw(ellipse(gx + s * 8.5, by + 1 - (m.hop ? 2 : 0), 2, 4), A(side ? 1 : 0.5));
  }

  // Head (quadrupeds) and what sits on it.
  if (animal.plan === 'quad') {
    c.draw(ellipse(hx, hy, hr, hr - 0.8), A(2, { soft: true }));
    if (facing !== 'back') c.draw(ellipse(hx + (side ? d * 3 : 0), hy + 2.5, side ? 3 : 3.5, 2.3), B(2.1, { rim: false }));
    if (facing !== 'back') c.dot(Math.floor(hx + (side ? d * 5.5 : 0)), Math.floor(hy + 1.5), 'ink', 0, 9);
  }
  for (const e of earShapes(animal.ears, hx, hy, hr, facing))
    c.draw(e, (animal.ears === 'gills' || animal.ears === 'horns' ? B : A)(facing === 'back' ? 2.6 : 1.8));
  eyes(c, animal, hx + (side && animal.plan === 'quad' ? d * 1 : 0), hy - 1, facing, m.closed);
  const ex = animal.extras ?? [];
  if (ex.includes('mask') && facing !== 'back')
    c.draw(box(hx - 5.5 + (side ? d * 1 : 0), hy - 2.5, 11, 3.5, 1.5), { ramp: 'c', z: 8.5, rim: false });
  if (ex.includes('beak') && facing !== 'back')
    c.draw(
      polygon([
        [hx - 1.5 + (side ? d * 5 : 0), hy + 1],
        [hx + (side ? d * 9 : 0), hy + 2.5],
        [hx + 1.5 + (side ? d * 5 : 0), hy + 1],
        [hx + (side ? d * 5 : 0), hy + 4],
      ]),
      { ramp: 'b', z: 9 },
    );
  if (ex.includes('teeth') && facing !== 'back')
    for (let k = -2; k <= 2; k += 2) c.dot(Math.floor(hx + k + (side ? d * 3 : 0)), Math.floor(hy + 5), 'white', 0, 9);
  if (ex.includes('wings'))
    for (const s of side ? [-d] : [-1, 1])
      c.draw(ellipse(hx + s * 9 - (side ? 0 : 0), hy + 6 - (f % 2), 4, 2.6), B(facing === 'back' ? 3 : -1, { shine: true }));
  if (ex.includes('halo'))
    c.draw(minus(ellipse(hx, hy - hr - 3, 5, 1.6), ellipse(hx, hy - hr - 3, 3, 0.7)), { ramp: 'b', z: 10, rim: false, tone: 3 });
  if (ex.includes('moon'))
    c.draw(minus(ellipse(hx, hy - hr + 1, 2.4, 2.4), ellipse(hx + 1.2, hy - hr + 0.4, 2, 2)), { ramp: 'white', z: 9, rim: false });
  if (ex.includes('star') && facing !== 'back') c.dot(Math.floor(hx), Math.floor(hy - hr + 2), 'b', 3, 9);
  if (ex.includes('heart') && facing !== 'back')
    c.draw(
      union(
        ellipse(hx - 1, hy + 6.5, 1.3, 1.3),
        ellipse(hx + 1, hy + 6.5, 1.3, 1.3),
        polygon([
          [hx - 2.3, hy + 7],
          [hx, hy + 9.5],
          [hx + 2.3, hy + 7],
        ]),
      ),
      { ramp: 'b', z: 9, rim: false },
    );
  if (ex.includes('headphones'))
    c.draw(minus(ellipse(hx, hy, hr + 1.2, hr), ellipse(hx, hy + 1, hr, hr - 0.5)), { ramp: 'c', z: 8, rim: false, tone: 1 });
  if (ex.includes('chef')) c.draw(union(box(hx - 3.5, hy - hr - 3, 7, 4), ellipse(hx, hy - hr - 4, 4.5, 3)), { ramp: 'white', z: 8 });
  if (ex.includes('scarf')) c.draw(box(hx - 5, hy + hr - 2.5, 10, 2.5, 1), { ramp: 'c', z: 8 });
  if (ex.includes('coin')) c.draw(ellipse(hx + 7, hy + 6, 2.2, 2.2), { ramp: 'b', z: 9, shine: true });
  return c;
}
