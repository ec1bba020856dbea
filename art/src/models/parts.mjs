// Part constructors and the small builders models share (legs, slabs,
// cushions), each shaped by the pack's form settings.

export const box = (u, v, w, d, z, h, ramp, o = {}) => ({ kind: 'box', u, v, w, d, z, h, ramp, ...o });
export const cyl = (u, v, r, z, h, ramp, o = {}) => ({ kind: 'cyl', u, v, r, z, h, ramp, ...o });
export const ball = (u, v, z, r, ramp, o = {}) => ({ kind: 'ball', u, v, z, r, ramp, ...o });

// Front-face and top-face decorations of a box.
export const face = (a, z, w, h, ramp, tone = 1, o = {}) => ({ on: '+v', a, z, w, h, ramp, tone, ...o });
export const backFace = (a, z, w, h, ramp, tone = 1) => ({ on: '-v', a, z, w, h, ramp, tone });
export const sideFace = (side, a, z, w, h, ramp, tone = 1) => ({ on: side, a, z, w, h, ramp, tone });
export const onTop = (u, v, w, d, ramp, tone = 2, o = {}) => ({ on: 'top', u, v, w, d, ramp, tone, ...o });

// Four legs under the rectangle (u, v, w, d), reaching height h.
export function legs(S, u, v, w, d, h, ramp = 'wood') {
  const { leg, legW } = S.form;
  const lw = legW;
  const inset = leg === 'steel' ? 1 : 2;
  const spots = [
    [u + inset, v + inset],
    [u + w - inset - lw, v + inset],
    [u + inset, v + d - inset - lw],
    [u + w - inset - lw, v + d - inset - lw],
  ];
  const out = [];
  const legRamp = leg === 'steel' ? 'steel' : ramp;
  for (const [a, b] of spots) {
    if (leg === 'turned') {
      out.push(box(a, b, lw, lw, 0, h, legRamp, { shine: false }));
      out.push(box(a - 1, b - 1, lw + 2, lw + 2, Math.floor(h * 0.45), 3, legRamp, { shine: false }));
    } else {
      out.push(box(a, b, lw, lw, 0, h, legRamp, { shine: false }));
    }
  }
  if (leg === 'steel' && h > 6) {
    // Exposed frame: a low stretcher between the side legs.
    out.push(box(u + inset, v + d - inset - lw, w - inset * 2, lw, 3, 1, 'steel', { shine: false }));
  }
  return out;
}

// A slab with the pack's corner rounding.
export function slab(S, u, v, w, d, z, h, ramp, o = {}) {
  return box(u, v, w, d, z, h, ramp, { round: S.form.round, ...o });
}

// A table: top slab on legs (or panel ends for heavy-framed packs).
export function table(S, u, v, w, d, height, o = {}) {
  const ramp = o.ramp ?? 'wood';
  const t = S.form.frame >= 5 ? 4 : S.form.leg === 'steel' ? 2 : 3;
  const parts = [];
  if (o.panels && S.form.leg !== 'slim' && S.form.leg !== 'steel') {
    const pw = S.form.frame;
    // Heavy frames are panelled: a recessed field on each end's front.
    const field = S.form.frame >= 5 ? [face(u + 3, 3, pw - 2, height - t - 6, o.legRamp ?? ramp, 1)] : [];
    const field2 = S.form.frame >= 5 ? [face(u + w - 1 - pw, 3, pw - 2, height - t - 6, o.legRamp ?? ramp, 1)] : [];
    parts.push(box(u + 2, v + 3, pw, d - 5, 0, height - t, o.legRamp ?? ramp, { shine: false, details: field }));
    parts.push(box(u + w - 2 - pw, v + 3, pw, d - 5, 0, height - t, o.legRamp ?? ramp, { shine: false, details: field2 }));
    parts.push(box(u + 2 + pw, v + 5, w - 4 - pw * 2, 2, 4, height - t - 4, o.legRamp ?? ramp, { shine: false }));
  } else {
    parts.push(...legs(S, u, v, w, d, height - t, o.legRamp ?? ramp));
  }
  // A painted apron under the top: where a colour variant shows its colour.
  if (o.apron !== false && height - t > 8) parts.push(box(u + 1, v + 1, w - 2, d - 2, height - t - 4, 4, 'paint', { shine: false }));
  parts.push(slab(S, u, v, w, d, height - t, t, ramp, { details: o.topDetails ?? [], surface: o.surface !== false }));
  return parts;
}

// Seat cushions side by side along u, with a seam between them.
export function cushions(S, u, v, w, d, z, h, count, ramp = 'fabric', o = {}) {
  const out = [];
  const each = Math.floor(w / count);
  for (let i = 0; i < count; i++) {
    // A one-pixel gap between cushions lets the frame below show as the seam.
    const cw = i === count - 1 ? w - each * i : each - 1;
    out.push(box(u + i * each, v, cw, d, z, h, ramp, { round: Math.max(1, S.form.round), ...o }));
  }
  return out;
}

// Book spines: one-pixel columns in a row of colours chosen by position.
export function spines(a, z, w, h, seed) {
  const colours = ['red', 'blue', 'yellow', 'green', 'paper', 'pink', 'woodDark'];
  const out = [];
  for (let x = 0; x < w; x += 2) {
    const k = (seed * 31 + x * 7 + z * 3) % 11;
    if (k > 8) continue;
    const hh = h - ((k + x) % 3 === 0 ? 1 : 0);
    out.push(face(a + x, z, (k & 1) === 0 ? 2 : 1, hh, colours[k % colours.length], k % 2 === 0 ? 2 : 3));
  }
  return out;
}
