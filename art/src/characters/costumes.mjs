// Costume pieces of the collection outfits, drawn over or under a person
// with the costume's own ramps: `a` the main colour, `b` the accent, `c` a
// detail colour, plus the fixed whites. Each piece is (canvas, pose) and
// chooses its depth so it sits in front of or behind the person per facing.
import { ellipse, box, polygon, union, minus, capsule } from './canvas.mjs';
import { fwd } from './figure.mjs';

const A = (z, extra) => ({ ramp: 'a', z, ...extra });
const B = (z, extra) => ({ ramp: 'b', z, ...extra });
const C = (z, extra) => ({ ramp: 'c', z, ...extra });

function hood(c, p, kind) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  const shell = ellipse(hx, hy - 1, rx + 2, ry + 1.8);
  const opening =
    p.facing === 'back' ? null : p.side ? ellipse(hx + fwd(p, 4), hy + 1.5, 5.5, 5.5) : ellipse(hx, hy + 1.8, rx - 1.8, ry - 2.6);
  const ears = [];
  if (kind === 'frog') {
    for (const ox of p.side ? [fwd(p, 3)] : [-4.5, 4.5]) ears.push(ellipse(hx + ox, hy - ry - 1, 3.2, 3));
  } else if (kind === 'cat') {
    for (const s of p.side ? [-p.d] : [-1, 1])
      ears.push(
        polygon([
          [hx + s * 3, hy - ry + 1],
          [hx + s * 7.5, hy - ry - 5],
          [hx + s * 8.5, hy - ry + 3],
        ]),
      );
  } else if (kind === 'bear') {
    for (const s of p.side ? [-p.d] : [-1, 1]) ears.push(ellipse(hx + s * 6.5, hy - ry + 0.5, 2.8, 2.8));
  } else if (kind === 'bunny') {
    for (const s of p.side ? [-p.d] : [-1, 1]) ears.push(ellipse(hx + s * 3.5, hy - ry - 5, 2.2, 6));
  } else if (kind === 'shark') {
    ears.push(
      polygon([
        [hx - (p.side ? fwd(p, 4) : 3), hy - ry],
        [hx + (p.side ? -fwd(p, 5) : 1), hy - ry - 7],
        [hx + (p.side ? fwd(p, 1) : 3.5), hy - ry],
      ]),
    );
  } else if (kind === 'dino') {
    for (const k of [-1, 0, 1])
      ears.push(
        polygon([
          [hx + k * 4 - 2, hy - ry + 0.5],
          [hx + k * 4, hy - ry - 3.5],
          [hx + k * 4 + 2, hy - ry + 0.5],
        ]),
      );
  }
  const whole = ears.length ? union(shell, ...ears) : shell;
  c.draw(opening ? minus(whole, opening) : whole, A(3.2));
  if (kind === 'cat' && !p.side)
    for (const s of [-1, 1])
      c.draw(
        polygon([
          [hx + s * 4.5, hy - ry + 0.5],
          [hx + s * 7.2, hy - ry - 3],
          [hx + s * 7.6, hy - ry + 1.5],
        ]),
        B(3.3, { rim: false }),
      );
  if (kind === 'frog' && p.facing !== 'back') {
    for (const ox of p.side ? [fwd(p, 3)] : [-4.5, 4.5]) {
      c.draw(ellipse(hx + ox, hy - ry - 1.3, 1.8, 1.8), { ramp: 'white', z: 3.4, rim: false });
      c.dot(Math.floor(hx + ox + (p.side ? fwd(p, 0.6) : 0)), Math.floor(hy - ry - 1), 'ink', 0, 3.5);
    }
  }
  if (kind === 'shark' && opening && !p.side) {
    for (let k = -3; k <= 3; k += 2) c.dot(Math.floor(hx + k), Math.floor(hy - 5.2), 'white', 0, 3.5);
  }
}

function tail(c, p, kind) {
  const t = p.torso;
  const base = [t.x + t.w / 2 - (p.side ? fwd(p, t.w / 2) : 0), t.y + t.h - 1];
  const z = p.facing === 'back' ? 3 : -4;
  const dir = p.side ? -p.d : 1;
  if (kind === 'cat') c.draw(capsule(base, [base[0] + dir * 7, base[1] - 6], 1.5), A(z));
  else if (kind === 'shark')
    c.draw(
      polygon([
        [base[0], base[1] - 3],
        [base[0] + dir * 9, base[1] - 7],
        [base[0] + dir * 6, base[1] + 2],
      ]),
      A(z),
    );
  else if (kind === 'dino')
    c.draw(
      polygon([
        [base[0], base[1] - 4],
        [base[0] + dir * 10, base[1] + 6],
        [base[0], base[1] + 3],
      ]),
      A(z),
    );
  else c.draw(ellipse(base[0] + dir * 1.5, base[1], 3, 3), B(z));
}

function cape(c, p) {
  const t = p.torso;
  if (p.facing === 'back') {
    c.draw(
      polygon([
        [t.x - 1, t.y],
        [t.x + t.w + 1, t.y],
        [t.x + t.w + 4, t.y + t.h + 8],
        [t.x - 4, t.y + t.h + 8],
      ]),
      A(3),
    );
    return;
  }
  const back = p.side ? t.x + (p.d < 0 ? t.w + 1 : -1) : null;
  if (p.side)
    c.draw(
      polygon([
        [back, t.y],
        [back - fwd(p, 4), t.y],
        [back - fwd(p, 8), t.y + t.h + 8],
        [back, t.y + t.h + 8],
      ]),
      A(-4),
    );
  else
    c.draw(
      polygon([
        [t.x - 2, t.y],
        [t.x + t.w + 2, t.y],
        [t.x + t.w + 4, t.y + t.h + 7],
        [t.x - 4, t.y + t.h + 7],
      ]),
      A(-4),
    );
  c.draw(box(t.x - 0.5, t.y - 1.5, t.w + 1, 2.5, 1), B(3));
}

function crown(c, p) {
  const [hx, hy] = p.head;
  const [, ry] = p.headR;
  const top = hy - ry - 1;
  c.draw(
    polygon([
      [hx - 6, top + 3],
      [hx - 6, top - 3],
      [hx - 3, top],
      [hx, top - 4],
      [hx + 3, top],
      [hx + 6, top - 3],
      [hx + 6, top + 3],
    ]),
    B(4.5, { shine: true }),
  );
  if (p.facing !== 'back') c.dot(Math.floor(hx), Math.floor(top + 1), 'c', 3, 4.6);
}

function halo(c, p) {
  const [hx, hy] = p.head;
  const [, ry] = p.headR;
  c.draw(minus(ellipse(hx, hy - ry - 3, 6.5, 2), ellipse(hx, hy - ry - 3, 4, 0.9)), B(5, { rim: false, tone: 3 }));
}

function wizard(c, p) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  const lean = p.side ? -fwd(p, 3) : 2;
  c.draw(
    polygon([
      [hx - rx + 1, hy - 3.5],
      [hx + lean, hy - ry - 14],
      [hx + rx - 1, hy - 3.5],
    ]),
    A(4.4),
  );
  c.draw(box(hx - rx - 3, hy - 4.5, 2 * rx + 6, 2.2, 1), A(4.5));
  if (p.facing !== 'back') c.dot(Math.floor(hx - 1), Math.floor(hy - ry - 2), 'b', 4, 4.6);
  c.dot(Math.floor(hx + 2), Math.floor(hy - ry + 1), 'b', 3, 4.6);
}

function jester(c, p) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  const points = p.side ? [-p.d] : [-1, 1];
  c.draw(minus(ellipse(hx, hy - 2.5, rx + 1, 6.5), box(0, hy - 2.5, 96, 20)), A(4.4));
  points.forEach((s, k) => {
    const tip = [hx + s * 10, hy - ry - 3];
    c.draw(
      polygon([
        [hx - s * 1, hy - ry + 1],
        [tip[0], tip[1]],
        [hx + s * 6, hy - 3.5],
      ]),
      (k === 0 ? A : B)(4.3),
    );
    c.draw(ellipse(tip[0], tip[1] + 1, 1.8, 1.8), C(4.5, { shine: true }));
  });
}

function headphones(c, p) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  c.draw(minus(ellipse(hx, hy - 1, rx + 1.5, ry + 1.2), ellipse(hx, hy - 1, rx, ry - 0.3)), A(4.2, { rim: false, tone: 1 }));
  for (const s of p.side ? [-p.d * 0] : [-1, 1]) c.draw(ellipse(hx + s * (rx + 0.5) - (p.side ? fwd(p, 1.5) : 0), hy + 1, 2.4, 3), B(4.5));
}

function flowers(c, p) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  const ramps = ['a', 'b', 'c'];
  for (let k = 0; k < 7; k++) {
    const ang = Math.PI * (1.05 + (k / 6) * 0.9);
    const x = hx + Math.cos(ang) * (rx + 0.5);
    const y = hy - 2 + Math.sin(ang) * (ry - 1);
    c.draw(ellipse(x, y, 1.6, 1.6), { ramp: ramps[k % 3], z: 4.4, shine: true });
  }
}

function backpack(c, p) {
  const t = p.torso;
  if (p.facing === 'front') {
    c.draw(box(t.x + 1, t.y - 0.5, 2, t.h - 4), B(0.95));
    c.draw(box(t.x + t.w - 3, t.y - 0.5, 2, t.h - 4), B(0.95));
    return;
  }
  const x = p.side ? (p.d < 0 ? t.x + t.w - 2 : t.x - 5) : t.x + 1.5;
  const w = p.side ? 7 : t.w - 3;
  c.draw(box(x, t.y + 1, w, t.h - 2, 2), A(p.facing === 'back' ? 3 : -3.5));
  c.draw(box(x + 1, t.y + t.h - 6, w - 2, 4, 1), B(p.facing === 'back' ? 3.1 : -3.4));
}

function scarf(c, p) {
  const t = p.torso;
  const mid = t.x + t.w / 2;
  c.draw(box(t.x, t.y - 2.5, t.w, 4, 2), A(3.6));
  if (p.facing === 'front') c.draw(box(mid + 1.5, t.y, 3, 8, 1), A(3.7));
  c.draw(box(t.x + 1, t.y - 1.2, t.w - 2, 0.8), B(3.8, { rim: false, tone: 3 }));
}

function wings(c, p) {
  const t = p.torso;
  const mid = t.x + t.w / 2;
  const z = p.facing === 'back' ? 3 : -4.5;
  for (const s of p.side ? [-p.d] : [-1, 1]) {
    const root = [mid + s * 2, t.y + 3];
    c.draw(union(ellipse(root[0] + s * 7, root[1] - 2, 6, 4), ellipse(root[0] + s * 5, root[1] + 3, 4.5, 3)), A(z, { shine: true }));
  }
}

function bowtie(c, p) {
  if (p.facing !== 'front') return;
  const t = p.torso;
  const mid = t.x + t.w / 2;
  c.draw(
    union(
      polygon([
        [mid - 4, t.y - 1],
        [mid, t.y + 1],
        [mid - 4, t.y + 3],
      ]),
      polygon([
        [mid + 4, t.y - 1],
        [mid, t.y + 1],
        [mid + 4, t.y + 3],
      ]),
    ),
    B(3.8),
  );
}

function mask(c, p) {
  if (p.facing === 'back') {
    const [hx, hy] = p.head;
    c.draw(box(hx - 8.5, hy, 17, 1.6), A(4, { rim: false, tone: 1 }));
    return;
  }
  const [hx, hy] = p.head;
  const y = hy + 0.5;
  if (p.side) c.draw(box(hx + fwd(p, 2) - 4.5, y - 1, 9, 4, 1.5), A(11));
  else c.draw(minus(box(hx - 8, y - 1, 16, 4.5, 2), union(ellipse(hx - 4, y + 1.3, 1.3, 1.1), ellipse(hx + 4, y + 1.3, 1.3, 1.1))), A(11));
}

function badge(c, p) {
  if (p.facing !== 'front') return;
  const t = p.torso;
  c.draw(ellipse(t.x + 4, t.y + 5, 1.8, 1.8), B(3.9, { shine: true }));
}

function paws(c, p) {
  for (const a of p.arms) c.draw(ellipse(a.hand[0], a.hand[1], 2.6, 2.6), A(a.z + 0.5));
}

function belly(c, p) {
  if (p.facing !== 'front') return;
  const t = p.torso;
  c.draw(ellipse(t.x + t.w / 2, t.y + t.h / 2 + 1, t.w / 2 - 2.5, t.h / 2 - 2.5), B(3.1, { soft: true }));
}

function ears(c, p, kind) {
  const [hx, hy] = p.head;
  const [, ry] = p.headR;
  for (const s of p.side ? [-p.d] : [-1, 1]) {
    if (kind === 'cat') {
      c.draw(
        polygon([
          [hx + s * 2.5, hy - ry + 2],
          [hx + s * 6.5, hy - ry - 4],
          [hx + s * 7.5, hy - ry + 3],
        ]),
        A(4.4),
      );
      if (!p.side && p.facing === 'front') c.dot(Math.floor(hx + s * 6), Math.floor(hy - ry), 'b', 2, 4.5);
    } else c.draw(ellipse(hx + s * 3.5, hy - ry - 4, 2, 5.5), A(4.4));
  }
}

export const PIECES = {
  hood,
  tail,
  cape,
  crown,
  halo,
  wizard,
  jester,
  headphones,
  flowers,
  backpack,
  scarf,
  wings,
  bowtie,
  mask,
  badge,
  paws,
  belly,
  ears,
};
