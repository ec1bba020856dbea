// Draws one layer of one frame, and whole looks composed from layers.
// A layer never shows where the bare body lies nearer to the viewer (a hand
// in front of a shirt), so stacking the layers in order gives the right
// overlaps without each part knowing the others.
import { Raster } from '../draw/raster.mjs';
import { ShapeCanvas } from './canvas.mjs';
import { FRAME } from './pose.mjs';
import { LAYERS, ORDER, EMPTY_PARTS, part } from './parts/index.mjs';
import { KEY_RAMPS, shades } from './keys.mjs';
import { box } from './canvas.mjs';

// Things held in the hands, in their own colours.
const PROP_RAMPS = { case: shades('#3a3650'), screen: shades('#8cc8f0') };

function drawProp(pose) {
  const c = new ShapeCanvas(FRAME[0], FRAME[1]);
  if (pose.prop === 'phone' && pose.facing !== 'back') {
    const [a, b] = pose.arms;
    const x = pose.side ? a.hand[0] / 2 + b.hand[0] / 2 + pose.d * 2 : (a.hand[0] + b.hand[0]) / 2;
    const y = Math.min(a.hand[1], b.hand[1]) - 3;
    c.draw(box(x - 2, y, 4, 5, 1), { ramp: 'case', z: 5 });
    if (pose.facing === 'front') c.draw(box(x - 1, y + 1, 2, 2), { ramp: 'screen', z: 5.1, rim: false, tone: 3 });
  }
  return c;
}

const bodyCache = new WeakMap();

// The default body of a pose: what every other layer is tested against.
function bodyOf(pose) {
  let c = bodyCache.get(pose);
  if (!c) {
    c = new ShapeCanvas(FRAME[0], FRAME[1]);
    LAYERS.body[0].draw(c, pose);
    bodyCache.set(pose, c);
  }
  return c;
}

// kind: 'draw' (the part), 'back' (hair behind the head) or 'mask' (a hat's
// hair mask).
export function renderLayer(layer, entry, pose, kind = 'draw') {
  const c = new ShapeCanvas(FRAME[0], FRAME[1]);
  const fn = kind === 'back' ? entry.drawBack : kind === 'mask' ? entry.drawMask : entry.draw;
  if (!fn) return c;
  fn(c, pose);
  if (kind === 'draw' && layer !== 'body') {
    const body = bodyOf(pose);
    c.filter((x, y, depth) => !body.nearer(y * body.width + x, depth));
  }
  return c;
}

// A look: { parts: layer -> part id, colours: layer -> { primary, secondary,
// skin } five-shade ramps }, plus optional costume pieces (pose -> canvas)
// in their own ramps: what lies at negative depth goes under the person,
// the rest over it, except where the bare body is nearer.
export function composeFrame(look, pose, costume = null) {
  const out = new Raster(FRAME[0], FRAME[1]);
  const ramps = (layer) => ({ ...KEY_RAMPS, ...(look.colours[layer] ?? {}) });
  const id = (layer) => look.parts[layer];
  const chosen = (layer) => id(layer) && !EMPTY_PARTS.has(id(layer));
  const hat = chosen('hat') ? part('hat', id('hat')) : null;
  const mask = hat?.hair_mask ? renderLayer('hat', hat, pose, 'mask') : null;
  const cut = (c) => (mask ? c.filter((x, y) => !mask.filled(x, y)) : c);
  const pieces = costume ? costume.draw(pose) : null;
  if (pieces) pieces.paint(out, 0, 0, costume.ramps, (z) => z < 0);
  if (chosen('hair') && part('hair', id('hair')).back) {
    const c = renderLayer('hair', part('hair', id('hair')), pose, 'back');
    cut(c);
    c.paint(out, 0, 0, ramps('hair'));
  }
  const topCovers = chosen('top') && part('top', id('top')).coversBottom;
  for (const layer of ORDER) {
    if (!chosen(layer) || (layer === 'bottom' && topCovers)) continue;
    const c = renderLayer(layer, part(layer, id(layer)), pose);
    if (layer === 'hair') cut(c);
    c.paint(out, 0, 0, ramps(layer));
  }
  if (pose.prop) drawProp(pose).paint(out, 0, 0, PROP_RAMPS);
  if (pieces) {
    const body = bodyOf(pose);
    pieces.filter((x, y, depth) => depth < 0 || !body.nearer(y * body.width + x, depth));
    pieces.paint(out, 0, 0, costume.ramps, (z) => z >= 0);
  }
  return out;
}

// Which key ramp of each layer takes which chosen colour, as the page
// recolours them: c holds five-shade ramps named skin, hair, eyes, top, top2,
// bottom, shoes, shoes2, hat and glasses.
export function layerColours(c) {
  const skin = { skin: c.skin };
  return {
    body: skin,
    face: skin,
    mouth: skin,
    eyes: { secondary: c.eyes, ...skin },
    brows: { primary: c.hair, ...skin },
    hair: { primary: c.hair, ...skin },
    facial_hair: { primary: c.hair },
    top: { primary: c.top, secondary: c.top2 ?? c.top, ...skin },
    bottom: { primary: c.bottom, ...skin },
    shoes: { primary: c.shoes, secondary: c.shoes2 ?? c.shoes, ...skin },
    hat: { primary: c.hat ?? c.hair },
    glasses: { primary: c.glasses ?? c.hair },
  };
}
