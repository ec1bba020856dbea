// The extras group: hats (primary) with the masks that cut the hair under
// them, and glasses (primary frames, fixed glint).
import { ellipse, box, polygon, union, minus } from '../canvas.mjs';
import { fwd } from '../figure.mjs';

const HAT = (z = 4, extra = {}) => ({ ramp: 'primary', z, ...extra });

// Everything of the head above `line` (a y offset from the head centre),
// widened so no strand pokes out around the hat.
function above(p, line, grow = 3) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  return minus(ellipse(hx, hy - 2, rx + grow, ry + grow + 1), box(0, hy + line, 96, 40));
}

const HATS = {
  cap: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [rx] = p.headR;
      c.draw(minus(ellipse(hx, hy - 3, rx + 1, 6.5), box(0, hy - 2.5, 96, 20)), HAT());
      if (p.facing === 'front') c.draw(box(hx - rx + 0.5, hy - 4, 2 * rx - 1, 2.2, 1), HAT(4.2));
      else if (p.side) c.draw(box(p.d < 0 ? hx - rx - 4 : hx, hy - 4, rx + 4, 2, 1), HAT(4.2));
      if (p.facing !== 'back') c.dot(Math.floor(hx - 0.5), Math.floor(hy - 8.5), 'primary', 4, 4.3);
    },
    mask: (c, p) => c.draw(above(p, -2.5), HAT()),
  },
  beanie: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [rx] = p.headR;
      c.draw(minus(ellipse(hx, hy - 2, rx + 1.2, 7.5), box(0, hy - 1.5, 96, 20)), HAT());
      c.draw(box(hx - rx - 1, hy - 4, 2 * rx + 2, 2.6, 1), HAT(4.1, { tone: 1 }));
      c.draw(ellipse(hx, hy - 10.5, 2.2, 2), HAT(4.2, { shine: true }));
    },
    mask: (c, p) => c.draw(above(p, -1.5), HAT()),
  },
  tophat: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [, ry] = p.headR;
      c.draw(box(hx - 5.5, hy - ry - 10, 11, 11, 1), HAT());
      c.draw(box(hx - 5.5, hy - ry - 1.5, 11, 1.6), { ramp: 'primary', z: 4.05, tone: 3, rim: false });
      c.draw(box(hx - 9, hy - ry + 0.5, 18, 2, 1), HAT(4.1));
    },
    mask: (c, p) => {
      const [hx, hy] = p.head;
      c.draw(minus(ellipse(hx, hy - 5, 9, 6), box(0, hy - 5, 96, 40)), HAT());
    },
  },
  bucket: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [rx] = p.headR;
      c.draw(minus(ellipse(hx, hy - 3.5, rx, 7), box(0, hy - 3, 96, 20)), HAT());
      c.draw(
        polygon([
          [hx - rx - 3, hy - 1],
          [hx - rx + 1, hy - 4.5],
          [hx + rx - 1, hy - 4.5],
          [hx + rx + 3, hy - 1],
        ]),
        HAT(4.1),
      );
    },
    mask: (c, p) => c.draw(above(p, -3), HAT()),
  },
  headband: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [rx] = p.headR;
      c.draw(minus(ellipse(hx, hy - 1, rx + 1.2, 8.6), union(box(0, 0, 96, hy - 5.5), box(0, hy - 3.5, 96, 40))), HAT(4, { rim: false }));
    },
  },
  beret: {
    draw(c, p) {
      const [hx, hy] = p.head;
      const [, ry] = p.headR;
      c.draw(ellipse(hx + (p.side ? -fwd(p, 1.5) : -1.5), hy - ry + 1, 9, 3.5), HAT());
      c.dot(Math.floor(hx), Math.floor(hy - ry - 3), 'primary', 1, 4.2);
    },
  },
};

function lensPair(p) {
  const [hx] = p.head;
  return p.side ? [hx + fwd(p, 4.5)] : [hx - 4, hx + 4];
}

const GLASSES = {
  round: (c, p, y) => {
    for (const cx of lensPair(p))
      c.draw(minus(ellipse(cx, y, 2.9, 2.7), ellipse(cx, y, 1.8, 1.6)), { ramp: 'primary', z: 12, tone: 1, rim: false });
  },
  square: (c, p, y) => {
    for (const cx of lensPair(p))
      c.draw(minus(box(cx - 3, y - 2.5, 6, 5), box(cx - 2, y - 1.5, 4, 3)), { ramp: 'primary', z: 12, tone: 1, rim: false });
  },
  sunglasses: (c, p, y) => {
    for (const cx of lensPair(p)) {
      c.draw(box(cx - 3, y - 2, 6, 4, 1), { ramp: 'primary', z: 12, tone: 0, rim: false });
      c.dot(Math.floor(cx - 1.5), Math.floor(y - 1), 'glint', 0, 12.5);
    }
  },
};

function glasses(kind) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx] = p.head;
    const y = p.head[1] + 1.5;
    GLASSES[kind](c, p, y);
    if (p.side) c.draw(box(p.d < 0 ? hx - 2 : hx - 1, y - 1.5, 3, 1), { ramp: 'primary', z: 12, tone: 1, rim: false });
    else c.draw(box(hx - 1, y - 1.5, 2, 1), { ramp: 'primary', z: 12, tone: 1, rim: false });
  };
}

export const EXTRA_LAYERS = {
  hat: [
    { id: 'none' },
    ...Object.entries(HATS).map(([id, h]) => (h.mask ? { id, hair_mask: true, draw: h.draw, drawMask: h.mask } : { id, draw: h.draw })),
  ],
  glasses: [{ id: 'none' }, ...Object.keys(GLASSES).map((id) => ({ id, draw: glasses(id) }))],
};
