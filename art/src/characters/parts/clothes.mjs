// The clothes group: tops (primary, with secondary details), bottoms and
// shoes. Sleeves and trouser legs follow the skeleton's limbs a little wider
// than the skin under them.
import { ellipse, box, polygon } from '../canvas.mjs';
import { fwd, limb } from '../figure.mjs';

const P = (z) => ({ ramp: 'primary', z });
const S = (z) => ({ ramp: 'secondary', z });

function torso(c, p, { long = 0, z = 0.5 } = {}) {
  const t = p.torso;
  c.draw(box(t.x - 0.5, t.y - 0.5, t.w + 1, t.h + long, 3), P(z));
}

function sleeves(c, p, upTo, ramp = 'primary') {
  for (const a of p.arms) limb(c, a.shoulder, a.elbow, a.hand, 2.5, { ramp, z: a.z }, upTo);
}

// Details on the chest: only in the front view (a back shows a plain back).
function chest(p) {
  return p.facing === 'front';
}

function top(style) {
  return (c, p) => {
    const t = p.torso;
    const mid = t.x + t.w / 2;
    switch (style) {
      case 'tshirt':
        torso(c, p);
        sleeves(c, p, 0.45);
        break;
      case 'polo':
        torso(c, p);
        sleeves(c, p, 0.45);
        if (chest(p)) {
          c.draw(
            polygon([
              [mid - 4, t.y - 1],
              [mid, t.y + 2.5],
              [mid + 4, t.y - 1],
            ]),
            S(0.9),
          );
          for (let k = 0; k < 2; k++) c.dot(Math.floor(mid) - 1, t.y + 3 + k * 2, 'secondary', 1, 0.95);
        }
        break;
      case 'shirt':
        torso(c, p);
        sleeves(c, p, 0.92);
        if (chest(p)) {
          c.draw(
            polygon([
              [mid - 4, t.y - 1],
              [mid - 0.5, t.y + 3],
              [mid - 0.5, t.y - 1],
            ]),
            S(0.9),
          );
          c.draw(
            polygon([
              [mid + 0.5, t.y - 1],
              [mid + 0.5, t.y + 3],
              [mid + 4, t.y - 1],
            ]),
            S(0.9),
          );
          for (let k = 0; k < 3; k++) c.dot(Math.floor(mid) - 1, t.y + 4 + k * 3, 'primary', 1, 0.95);
        }
        break;
      case 'sweater':
        torso(c, p);
        sleeves(c, p, 0.95);
        c.draw(box(t.x, t.y + t.h - 2.5, t.w, 2), { ramp: 'primary', z: 0.8, tone: 1, rim: false });
        if (chest(p)) c.draw(box(mid - 3, t.y - 0.5, 6, 1.6), { ramp: 'primary', z: 0.9, tone: 1, rim: false });
        break;
      case 'hoodie':
        torso(c, p, { long: 1 });
        sleeves(c, p, 0.95);
        if (p.facing === 'back') c.draw(ellipse(mid, t.y + 2, 6, 4), P(0.9));
        else if (p.side) c.draw(ellipse(mid - fwd(p, 3.5), t.y + 1, 3.5, 3), P(0.9));
        else {
          c.draw(box(mid - 4.5, t.y - 1.5, 9, 3, 1.5), P(0.9));
          c.draw(box(mid - 4, t.y + 9, 8, 4, 1), { ramp: 'primary', z: 0.9, tone: 1 });
          c.dot(Math.floor(mid) - 2, t.y + 2, 'secondary', 3, 0.95);
          c.dot(Math.floor(mid) + 1, t.y + 2, 'secondary', 3, 0.95);
          c.dot(Math.floor(mid) - 2, t.y + 3, 'secondary', 2, 0.95);
          c.dot(Math.floor(mid) + 1, t.y + 3, 'secondary', 2, 0.95);
        }
        break;
      case 'jacket':
        torso(c, p, { long: 2 });
        sleeves(c, p, 0.95);
        if (chest(p))
          c.draw(
            polygon([
              [mid - 3.5, t.y - 0.5],
              [mid + 3.5, t.y - 0.5],
              [mid + 1.5, t.y + t.h + 1],
              [mid - 1.5, t.y + t.h + 1],
            ]),
            S(0.9),
          );
        if (p.side) c.draw(box(p.d < 0 ? t.x - 0.5 : t.x + t.w - 1.5, t.y, 2, t.h + 1), S(0.9));
        break;
      case 'tank':
        if (p.facing === 'front' || p.facing === 'back') {
          c.draw(box(t.x + 1, t.y + 2, t.w - 2, t.h - 1, 2), P(0.5));
          c.draw(box(t.x + 1.5, t.y - 0.5, 2.5, 4), P(0.5));
          c.draw(box(t.x + t.w - 4, t.y - 0.5, 2.5, 4), P(0.5));
        } else c.draw(box(t.x + 1, t.y + 1, t.w - 2, t.h, 2), P(0.5));
        break;
      case 'coat':
        torso(c, p, { long: 6 });
        sleeves(c, p, 0.95);
        if (chest(p)) {
          c.draw(
            polygon([
              [mid - 3, t.y - 0.5],
              [mid + 3, t.y - 0.5],
              [mid, t.y + 5],
            ]),
            S(0.9),
          );
          for (let k = 0; k < 3; k++) c.dot(Math.floor(mid) + 2, t.y + 7 + k * 3, 'secondary', 3, 0.95);
        }
        break;
      case 'vest':
        // A waistcoat over a long-sleeved shirt (secondary).
        sleeves(c, p, 0.95, 'secondary');
        c.draw(box(t.x - 0.5, t.y - 0.5, t.w + 1, t.h + 1, 2), S(0.45));
        c.draw(box(t.x + 0.5, t.y + 1, t.w - 1, t.h, 2), P(0.5));
        if (chest(p)) {
          c.draw(
            polygon([
              [mid - 3, t.y - 0.5],
              [mid + 3, t.y - 0.5],
              [mid, t.y + 6],
            ]),
            S(0.9),
          );
          for (let k = 0; k < 3; k++) c.dot(Math.floor(mid), t.y + 7 + k * 2.5, 'primary', 1, 0.95);
        }
        break;
      case 'overalls':
        // Bib and trouser legs in one piece (primary) over a T-shirt (secondary).
        sleeves(c, p, 0.45, 'secondary');
        c.draw(box(t.x - 0.5, t.y - 0.5, t.w + 1, t.h, 3), S(0.45));
        for (const l of p.legs) limb(c, l.hip, l.knee, l.ankle, 2.8, P(l.z));
        c.draw(box(t.x + 0.5, t.y + t.h - 4, t.w - 1, p.legs[0].hip[1] - t.y - t.h + 5.5, 1.5), P(0.6));
        c.draw(box(mid - 4, t.y + 4, 8, t.h - 5, 1), P(0.6));
        if (!p.side) {
          c.draw(box(t.x + 2, t.y - 0.5, 2, 5.5), P(0.6));
          c.draw(box(t.x + t.w - 4, t.y - 0.5, 2, 5.5), P(0.6));
        }
        if (chest(p)) c.draw(box(mid - 2, t.y + 6, 4, 3), { ramp: 'primary', z: 0.7, tone: 1 });
        break;
      case 'dress': {
        torso(c, p);
        sleeves(c, p, 0.35);
        const waist = t.y + t.h - 3;
        const hem = p.seated ? waist + 7 : waist + 12;
        const flare = p.seated ? 2 : 4;
        if (p.seated && p.side)
          c.draw(
            polygon([
              [t.x - 0.5, waist],
              [t.x + t.w + 0.5, waist],
              [p.legs[0].knee[0] + fwd(p, 2), hem - 2],
              [t.x + (p.d < 0 ? t.w : 0), hem],
            ]),
            P(0.6),
          );
        else
          c.draw(
            polygon([
              [t.x, waist],
              [t.x + t.w, waist],
              [t.x + t.w + flare, hem],
              [t.x - flare, hem],
            ]),
            P(0.6),
          );
        c.draw(box(t.x, waist - 1, t.w, 1.6), { ramp: 'secondary', z: 0.9, tone: 2, rim: false });
        break;
      }
    }
  };
}

function bottom(style) {
  return (c, p) => {
    const t = p.torso;
    const waistY = t.y + t.h - 3;
    const leg = (upTo, r = 2.8) => {
      for (const l of p.legs) limb(c, l.hip, l.knee, l.ankle, r, P(l.z), upTo);
      c.draw(box(t.x + 0.5, waistY, t.w - 1, p.legs[0].hip[1] - waistY + 1.5, 1.5), P(-0.2));
    };
    switch (style) {
      case 'trousers':
        leg(1);
        break;
      case 'jeans':
        leg(1);
        if (!p.side)
          for (const l of p.legs)
            c.dot(Math.floor(l.hip[0] + (l.hip[0] < t.x + t.w / 2 ? -1.5 : 1.5)), Math.floor(l.hip[1] + 4), 'primary', 3, l.z + 0.1);
        break;
      case 'cargo':
        leg(1);
        for (const l of p.legs)
          c.draw(box(Math.floor(l.knee[0]) - 1.5, l.knee[1] - 2.5, 3, 3), { ramp: 'primary', z: l.z + 0.05, tone: 1 });
        break;
      case 'shorts':
        leg(0.5, 3);
        break;
      case 'skirt': {
        const hem = p.seated ? waistY + 7 : waistY + 9;
        if (p.seated && p.side)
          c.draw(
            polygon([
              [t.x - 0.5, waistY],
              [t.x + t.w + 0.5, waistY],
              [p.legs[0].knee[0], hem - 2],
              [t.x + (p.d < 0 ? t.w : 0), hem],
            ]),
            P(-0.2),
          );
        else
          c.draw(
            polygon([
              [t.x, waistY],
              [t.x + t.w, waistY],
              [t.x + t.w + 3, hem],
              [t.x - 3, hem],
            ]),
            P(-0.2),
          );
        break;
      }
    }
  };
}

function shoes(style) {
  return (c, p) => {
    for (const l of p.legs) {
      const [ax, ay] = l.ankle;
      const fx = ax + (p.side ? fwd(p, 1.5) : 0);
      const rx = p.side ? 3.6 : 2.8;
      const z = l.z + 0.3;
      if (style === 'boots') c.draw(box(ax - 2.8, ay - 3, 5.6, 5, 1), P(z));
      if (style === 'high_tops') c.draw(box(ax - 2.6, ay - 2, 5.2, 3, 1), S(z));
      c.draw(ellipse(fx, ay + 1.5, rx, style === 'loafers' ? 1.7 : 2.1), { ramp: 'primary', z: z + 0.01, shine: style === 'loafers' });
      if (style === 'sneakers' || style === 'high_tops')
        c.draw(box(fx - rx + 0.5, ay + 2.5, 2 * rx - 1, 1), { ramp: 'secondary', z: z + 0.02, tone: 3, rim: false });
    }
  };
}

export const CLOTHES_LAYERS = {
  top: [
    ...['tshirt', 'shirt', 'polo', 'sweater', 'hoodie', 'jacket', 'tank', 'coat'].map((id) => ({ id, draw: top(id) })),
    { id: 'vest', draw: top('vest') },
    { id: 'dress', coversBottom: true, draw: top('dress') },
    { id: 'overalls', coversBottom: true, draw: top('overalls') },
  ],
  bottom: ['trousers', 'jeans', 'cargo', 'shorts', 'skirt'].map((id) => ({ id, draw: bottom(id) })),
  shoes: ['sneakers', 'boots', 'loafers', 'high_tops'].map((id) => ({ id, draw: shoes(id) })),
};
