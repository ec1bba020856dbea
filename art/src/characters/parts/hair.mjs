// The hair group: hair (with a picture behind the head for long styles) and
// facial hair, both in the primary ramp that takes the hair colour.
import { ellipse, box, polygon, union, minus } from '../canvas.mjs';
import { fwd } from '../figure.mjs';

const HAIR = (z = 2) => ({ ramp: 'primary', z, shine: true });

// The skull cap every style starts from; the face stays free below the
// fringe line in front and side views.
function cap(p, { fringe = 3.5, sideburn = 1, lift = 0 } = {}) {
  const [hx, hy] = p.head;
  const [rx, ry] = p.headR;
  const dome = ellipse(hx, hy - 1 - lift, rx + 1, ry + 0.5 + lift);
  if (p.facing === 'back') return minus(dome, box(hx - 12, hy + 5, 24, 10));
  if (p.side) {
    // Profile: the face is the front half below the fringe.
    const faceCut = box(p.d < 0 ? hx - 12 : hx + fwd(p, 1.5), hy - fringe, 10.5, 12);
    return minus(minus(dome, faceCut), box(hx - 12, hy + 4, 24, 10));
  }
  const faceCut = box(hx - rx + sideburn + 0.5, hy - fringe, 2 * (rx - sideburn) - 1, 12);
  return minus(minus(dome, faceCut), box(hx - 12, hy + 2 + sideburn, 24, 10));
}

function draw(style) {
  return (c, p) => {
    const [hx, hy] = p.head;
    const [rx, ry] = p.headR;
    switch (style) {
      case 'short':
        c.draw(cap(p), HAIR());
        break;
      case 'buzz':
        c.draw(cap(p, { fringe: 5.5, sideburn: 0.5, lift: -0.6 }), { ramp: 'primary', z: 2 });
        break;
      case 'side_part': {
        c.draw(cap(p, { fringe: 3 }), HAIR());
        if (!p.side && p.facing !== 'back')
          c.draw(
            polygon([
              [hx - 8, hy - 6],
              [hx + 2, hy - 7],
              [hx - 6, hy - 1.5],
            ]),
            HAIR(2.2),
          );
        if (p.side)
          c.draw(
            polygon([
              [hx, hy - 8],
              [hx + fwd(p, 8), hy - 5],
              [hx + fwd(p, 7), hy - 2],
            ]),
            HAIR(2.2),
          );
        break;
      }
      case 'curly': {
        const bumps = [];
        for (let k = 0; k < 9; k++) {
          const a = Math.PI * (0.95 + (k / 8) * 1.1);
          bumps.push(ellipse(hx + Math.cos(a) * (rx + 0.5), hy - 1 + Math.sin(a) * (ry + 0.5), 3, 3));
        }
        const fluff = union(cap(p, { fringe: 4 }), ...bumps.map((b) => minus(b, box(hx - rx + 2, hy - 3.5, 2 * rx - 4, 12))));
        c.draw(p.side ? minus(fluff, box(p.d < 0 ? hx - 13 : hx + 2, hy - 3.5, 11, 12)) : fluff, HAIR());
        break;
      }
      case 'spiky': {
        const tips = [-6, -2, 2, 6].map((o, k) =>
          polygon([
            [hx + o - 3, hy - ry + 3],
            [hx + o + (k - 1.5) * 1.2, hy - ry - 3 - (k % 2)],
            [hx + o + 3, hy - ry + 3],
          ]),
        );
        c.draw(union(cap(p), ...tips), HAIR());
        break;
      }
      case 'bob':
      case 'long':
      case 'ponytail': {
        c.draw(cap(p, { sideburn: style === 'ponytail' ? 1 : 2.5 }), HAIR());
        if (p.facing === 'front' && style !== 'ponytail') {
          // Locks falling beside the cheeks, in front of the ears.
          const len = style === 'long' ? 12 : 8;
          c.draw(box(hx - rx - 1.5, hy - 2, 4, len, 1.5), HAIR(2.1));
          c.draw(box(hx + rx - 2.5, hy - 2, 4, len, 1.5), HAIR(2.1));
        }
        if (p.facing === 'back') {
          // Seen from behind the length hangs over the back.
          if (style === 'ponytail') {
            c.draw(ellipse(hx, hy - 2, 3.5, 3), HAIR(2.2));
            c.draw(box(hx - 2.5, hy, 5, 12, 2.5), HAIR(2.1));
          } else c.draw(box(hx - rx - 1, hy - 2, 2 * rx + 2, style === 'long' ? 19 : 11, 3), HAIR());
        }
        break;
      }
      case 'bun':
        c.draw(cap(p), HAIR());
        c.draw(ellipse(p.side ? hx - fwd(p, 2) : hx, hy - ry - 1.5, 3.6, 3.2), HAIR(1.9));
        break;
      case 'afro': {
        const puff = ellipse(hx, hy - 3, rx + 4, ry + 2.5);
        const cut =
          p.facing === 'back'
            ? box(0, hy + 5, 96, 20)
            : p.side
              ? box(p.d < 0 ? hx - 13 : hx + 1, hy - 3.5, 12, 14)
              : box(hx - rx + 1.5, hy - 3.5, 2 * rx - 3, 14);
        c.draw(minus(puff, cut), HAIR());
        break;
      }
    }
  };
}

// Behind the head and shoulders: drawn before every other layer.
function back(style) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx, hy] = p.head;
    const [rx] = p.headR;
    const len = style === 'long' ? 20 : style === 'bob' ? 11 : 0;
    if (style === 'ponytail') {
      if (p.side) {
        c.draw(ellipse(hx - fwd(p, 8), hy - 2, 3.5, 3), HAIR(-5));
        c.draw(box(hx - fwd(p, 9.5) - 2, hy, 4, 11, 2), HAIR(-5));
      } else c.draw(ellipse(hx, hy - 4, 4, 4), HAIR(-5));
      return;
    }
    if (p.side) c.draw(box(hx - fwd(p, 2.5) - rx + (p.d < 0 ? 1 : -1), hy - 4, 2 * rx - 2, len + 4, 3), HAIR(-5));
    else c.draw(box(hx - rx - 1.5, hy - 4, 2 * rx + 3, len + 4, 3), HAIR(-5));
  };
}

function facial(style) {
  return (c, p) => {
    if (p.facing === 'back') return;
    const [hx, hy] = p.head;
    const mouth = ellipse(p.side ? hx + fwd(p, 5.5) : hx - 0.5, hy + 6, 2.6, 1.1);
    const s = { ramp: 'primary', z: 1.8 };
    if (style === 'beard') {
      const jaw = ellipse(p.side ? hx + fwd(p, 2.5) : hx, hy + 4, p.side ? 6 : 8, 4.5);
      c.draw(minus(minus(jaw, box(0, 0, 96, hy + 2.5)), mouth), s);
    } else if (style === 'goatee') {
      c.draw(box(p.side ? hx + fwd(p, 5) - 1.5 : hx - 2, hy + 6.5, 3.5, 2.5, 1), s);
    } else if (style === 'mustache') {
      c.draw(box(p.side ? hx + fwd(p, 5) - 2 : hx - 3, hy + 4.2, p.side ? 4 : 6, 1.6), { ...s, rim: false, tone: 1 });
    } else if (style === 'stubble') {
      for (let y = Math.floor(hy + 3); y <= hy + 7; y++)
        for (let x = Math.floor(hx - 6); x <= hx + 6; x++) {
          if ((x + y) % 2 !== 0) continue;
          if (((x + 0.5 - hx) / 7) ** 2 + ((y + 0.5 - hy - 1) / 7) ** 2 > 1) continue;
          if (p.side && (x + 0.5 - hx) * p.d < 0) continue;
          if (mouth.inside(x + 0.5, y + 0.5)) continue;
          c.dot(x, y, 'primary', 2, 1.8);
        }
    }
  };
}

export const HAIR_LAYERS = {
  hair: [
    { id: 'short', draw: draw('short') },
    { id: 'bob', back: true, draw: draw('bob'), drawBack: back('bob') },
    { id: 'long', back: true, draw: draw('long'), drawBack: back('long') },
    { id: 'curly', draw: draw('curly') },
    { id: 'spiky', draw: draw('spiky') },
    { id: 'ponytail', back: true, draw: draw('ponytail'), drawBack: back('ponytail') },
    { id: 'buzz', draw: draw('buzz') },
    { id: 'bun', draw: draw('bun') },
    { id: 'side_part', draw: draw('side_part') },
    { id: 'afro', draw: draw('afro') },
    { id: 'bald' },
  ],
  facial_hair: [{ id: 'none' }, ...['stubble', 'mustache', 'beard', 'goatee'].map((id) => ({ id, draw: facial(id) }))],
};
