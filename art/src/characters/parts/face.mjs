// The face group: body (skin: head, neck, torso, limbs), eyes, brows, mouth
// and face details. Only the skin, secondary and fixed colours are used, as
// the recolouring maps them per layer.
import { ellipse, box } from '../canvas.mjs';
import { dotAt, fwd, limb, eyeLine } from '../figure.mjs';

function body(headShape) {
  return (c, p) => {
    const s = (z) => ({ ramp: 'skin', z });
    for (const leg of p.legs) limb(c, leg.hip, leg.knee, leg.ankle, 2.3, s(leg.z - 0.1));
    const t = p.torso;
    c.draw(box(t.x, t.y, t.w, t.h, 3), s(0));
    const [hx, hy] = p.head;
    c.draw(box(hx - 2, hy + 5, 4, t.y - hy - 4), s(0.4));
    for (const a of p.arms) {
      limb(c, a.shoulder, a.elbow, a.hand, 1.9, s(a.z - 0.1));
      c.draw(ellipse(a.hand[0], a.hand[1], 2.1, 2.1), s(a.z + 0.2));
    }
    const [rx, ry] = headShape(p);
    if (p.side) c.draw(ellipse(hx - fwd(p, 1.5), hy + 1, 1.8, 2.2), s(1.2));
    else {
      c.draw(ellipse(hx - rx, hy + 1.5, 1.6, 2), s(0.9));
      c.draw(ellipse(hx + rx, hy + 1.5, 1.6, 2), s(0.9));
    }
    c.draw(ellipse(hx, hy, rx, ry), { ramp: 'skin', z: 1, soft: true });
  };
}

// Eyes: a shape in pixels for one open eye, rows top to bottom, as
// [column offset, row offset, ramp, tone].
const EYE_SHAPES = {
  classic: [
    [0, 0, 'secondary', 0],
    [1, 0, 'secondary', 0],
    [0, 1, 'white', 0],
    [1, 1, 'secondary', 1],
    [0, 2, 'secondary', 2],
    [1, 2, 'secondary', 2],
  ],
  round: [
    [0, 0, 'secondary', 0],
    [1, 0, 'secondary', 0],
    [2, 0, 'secondary', 0],
    [0, 1, 'white', 0],
    [1, 1, 'secondary', 1],
    [2, 1, 'secondary', 1],
    [0, 2, 'secondary', 2],
    [1, 2, 'secondary', 3],
    [2, 2, 'secondary', 2],
  ],
  sleepy: [
    [0, 1, 'secondary', 0],
    [1, 1, 'secondary', 0],
    [2, 1, 'secondary', 0],
    [0, 2, 'secondary', 2],
    [1, 2, 'secondary', 2],
  ],
  happy: [
    [1, 0, 'secondary', 0],
    [0, 1, 'secondary', 0],
    [2, 1, 'secondary', 0],
  ],
  wide: [
    [0, 0, 'secondary', 0],
    [1, 0, 'secondary', 0],
    [0, 1, 'white', 0],
    [1, 1, 'secondary', 0],
    [0, 2, 'white', 0],
    [1, 2, 'secondary', 1],
  ],
};

function eyePixels(c, p, shape) {
  const [hx] = p.head;
  const y = eyeLine(p);
  const width = Math.max(...shape.map((e) => e[0])) + 1;
  const closed = [
    [0, 2, 'skin', 0],
    [1, 2, 'skin', 0],
  ];
  const px = p.eyesClosed ? closed : shape;
  // Eye centres, between pixel centres; each eye is drawn left to right.
  const centres = p.side ? [hx + fwd(p, 4.5)] : [hx - 4, hx + 4];
  for (const cx of centres) {
    const left = Math.round(cx - width / 2);
    for (const [dx, dy, ramp, tone] of px) {
      // Mirror in the right facing so the white glint stays at the back.
      const col = p.d > 0 ? left + (width - 1 - dx) : left + dx;
      c.dot(col, Math.floor(y + dy), ramp, tone, 10);
    }
  }
}

function eyes(shape) {
  return (c, p) => {
    if (p.facing !== 'back') eyePixels(c, p, shape);
  };
}

const BROWS = {
  soft: [
    [0, 0, 1],
    [1, 0, 1],
  ],
  straight: [
    [-1, 0, 0],
    [0, 0, 0],
    [1, 0, 0],
  ],
  arched: [
    [-1, 1, 1],
    [0, 0, 0],
    [1, 0, 0],
    [2, 1, 1],
  ],
  thick: [
    [-1, 0, 0],
    [0, 0, 0],
    [1, 0, 0],
    [-1, 1, 1],
    [0, 1, 1],
    [1, 1, 1],
  ],
};

function brows(shape) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx] = p.head;
    const y = eyeLine(p) - 2.5;
    const centres = p.side ? [hx + fwd(p, 4.5)] : [hx - 4, hx + 4];
    for (const cx of centres) {
      for (const [dx, dy, tone] of shape) {
        const mirrored = p.d > 0 || (!p.side && cx > hx);
        const col = mirrored ? Math.round(cx) - dx : Math.round(cx - 1) + dx;
        c.dot(col, Math.floor(y + dy), 'primary', tone, 11);
      }
    }
  };
}

// Mouths: pixels [dx, dy, ramp, tone] around the mouth centre.
const MOUTHS = {
  smile: [
    [-2, 0, 'skin', 0],
    [-1, 1, 'skin', 0],
    [0, 1, 'skin', 0],
    [1, 0, 'skin', 0],
  ],
  neutral: [
    [-1, 1, 'skin', 0],
    [0, 1, 'skin', 0],
  ],
  open: [
    [-1, 0, 'skin', 0],
    [0, 0, 'skin', 0],
    [-1, 1, 'skin', 1],
    [0, 1, 'skin', 1],
  ],
  grin: [
    [-2, 0, 'skin', 0],
    [-1, 0, 'white', 0],
    [0, 0, 'white', 0],
    [1, 0, 'skin', 0],
    [-1, 1, 'skin', 0],
    [0, 1, 'skin', 0],
  ],
  small: [[0, 1, 'skin', 0]],
};

function mouth(shape) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx, hy] = p.head;
    const y = hy + 5.5;
    if (p.side) {
      // In profile only the corner of the mouth shows, near the front.
      const x = hx + fwd(p, 5.5);
      for (const [dx, dy, ramp, tone] of shape.filter((e) => e[0] >= -1 && e[0] <= 0))
        c.dot(Math.floor(x + (p.d > 0 ? -dx - 1 : dx)), Math.floor(y + dy), ramp, tone, 10);
      return;
    }
    for (const [dx, dy, ramp, tone] of shape) c.dot(Math.floor(hx + dx), Math.floor(y + dy), ramp, tone, 10);
  };
}

// Face details: the nose is part of every face; cheeks differ.
function face(cheeks) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx, hy] = p.head;
    if (p.side) {
      c.draw(ellipse(hx + fwd(p, 8.2), hy + 3, 1.2, 1.4), { ramp: 'skin', z: 1.5 });
    } else {
      dotAt(c, p.head, 0, 4, 'skin', 1);
    }
    const spots = p.side ? [hx + fwd(p, 3)] : [hx - 5.5, hx + 5.5];
    for (const sx of spots) {
      if (cheeks === 'blush') {
        c.dot(Math.floor(sx - 0.5), Math.floor(hy + 4), 'blush', 0);
        c.dot(Math.floor(sx + 0.5), Math.floor(hy + 4), 'blush', 0);
      } else if (cheeks === 'freckles') {
        c.dot(Math.floor(sx - 1), Math.floor(hy + 3.5), 'skin', 1);
        c.dot(Math.floor(sx + 1), Math.floor(hy + 3.5), 'skin', 1);
        c.dot(Math.floor(sx), Math.floor(hy + 4.5), 'skin', 1);
      } else if (cheeks === 'rosy') {
        c.dot(Math.floor(sx), Math.floor(hy + 4), 'skin', 3);
      }
    }
  };
}

export const FACE_LAYERS = {
  body: [
    { id: 'default', draw: body((p) => p.headR) },
    { id: 'round', draw: body((p) => [p.headR[0] + 0.5, p.headR[1] - 0.5]) },
    { id: 'long', draw: body((p) => [p.headR[0] - 0.5, p.headR[1] + 0.8]) },
  ],
  eyes: Object.entries(EYE_SHAPES).map(([id, shape]) => ({ id, draw: eyes(shape) })),
  brows: [...Object.entries(BROWS).map(([id, shape]) => ({ id, draw: brows(shape) })), { id: 'none' }],
  mouth: Object.entries(MOUTHS).map(([id, shape]) => ({ id, draw: mouth(shape) })),
  face: ['default', 'blush', 'freckles', 'rosy'].map((id) => ({ id, draw: face(id) })),
};
