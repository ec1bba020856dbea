// Seats: the seating bases that come in the nine colours. `seat` is the
// sitting point (u, v, height); parts marked `fg` are the ones that cover a
// seated person when they stand nearer the viewer than the sitter.
import { box, cyl, ball, legs, cushions, slab } from './parts.mjs';

const C = 32;

function chairBack(S, z, h) {
  return box(5, 4, 22, 4, z, h, 'fabric', { round: S.form.round ? 2 : 0, fg: true });
}

function sofa(S, cells, o = {}) {
  const w = cells * C;
  const arm = S.form.frame >= 5 ? 7 : S.form.leg === 'steel' ? 4 : 6;
  const parts = [];
  if (S.form.leg === 'steel' || S.form.leg === 'slim') parts.push(...legs(S, 2, 6, w - 4, 22, 3, 'woodDark'));
  const lift = S.form.leg === 'steel' || S.form.leg === 'slim' ? 3 : 0;
  parts.push(box(arm, 8, w - arm * 2, 20, lift, 7, 'fabric', { shine: false }));
  parts.push(...cushions(S, arm, 10, w - arm * 2, 18, lift + 7, 4, cells, 'fabric', { topTone: 3 }));
  parts.push(box(0, 4, w, 7, lift, 20, 'fabric', { round: S.form.round, fg: true }));
  parts.push(...cushions(S, arm, 9, w - arm * 2, 4, lift + 11, 9, cells, 'fabric', { fg: true }));
  parts.push(box(0, 8, arm, 20, lift, 14, 'fabric', { round: S.form.round, fg: true }));
  parts.push(box(w - arm, 8, arm, 20, lift, 14, 'fabric', { round: S.form.round, fg: true }));
  if (o.pillow) parts.push(box(arm + 2, 11, 8, 3, lift + 11, 7, 'cushion', { round: 2 }));
  return parts;
}

export const SEATING = {
  office_chair: {
    size: [1, 1],
    seat: [16, 16, 14],
    parts: () => [
      // Five-star base reaching out past the seat, casters at the arm ends.
      box(3, 19, 26, 2, 1, 2, 'steel', { shine: false }),
      box(15, 11, 2, 17, 1, 2, 'steel', { shine: false }),
      box(7, 23, 4, 2, 1, 2, 'steel', { shine: false }),
      box(21, 23, 4, 2, 1, 2, 'steel', { shine: false }),
      box(2, 20, 2, 2, 0, 1, 'screen', { shine: false }),
      box(28, 20, 2, 2, 0, 1, 'screen', { shine: false }),
      box(15, 28, 2, 2, 0, 1, 'screen', { shine: false }),
      box(6, 25, 2, 2, 0, 1, 'screen', { shine: false }),
      box(24, 25, 2, 2, 0, 1, 'screen', { shine: false }),
      cyl(16, 18, 1.5, 3, 8, 'metal'),
      box(8, 9, 16, 13, 11, 3, 'fabric', { round: 3 }),
      box(14, 7, 4, 3, 12, 6, 'steel', { shine: false }),
      box(8, 5, 16, 4, 15, 15, 'fabric', { round: 3, fg: true }),
      box(5, 12, 2, 10, 14, 5, 'steel', { shine: false, fg: true }),
      box(25, 12, 2, 10, 14, 5, 'steel', { shine: false, fg: true }),
    ],
  },
  chair: {
    size: [1, 1],
    seat: [16, 17, 13],
    parts: (S) => [...legs(S, 5, 6, 22, 20, 10, 'woodDark'), slab(S, 5, 6, 22, 20, 10, 3, 'fabric'), chairBack(S, 13, 13)],
  },
  armchair: {
    size: [1, 1],
    seat: [16, 17, 12],
    parts: (S) => sofa(S, 1),
  },
  lounge_chair: {
    size: [1, 1],
    seat: [16, 16, 10],
    parts: (S) => [
      ...legs(S, 3, 4, 26, 24, 4, 'woodDark'),
      box(5, 8, 22, 18, 4, 5, 'fabric', { round: 2 }),
      box(4, 3, 24, 6, 4, 17, 'fabric', { round: 3, fg: true }),
      box(2, 8, 4, 18, 4, 9, 'woodDark', { fg: true }),
      box(26, 8, 4, 18, 4, 9, 'woodDark', { fg: true }),
    ],
  },
  ottoman: { size: [1, 1], parts: () => [box(5, 7, 22, 20, 0, 11, 'fabric', { round: 3, details: [] })] },
  pouf: { size: [1, 1], parts: () => [cyl(16, 16, 10, 0, 9, 'fabric'), cyl(16, 16, 6, 9, 1, 'cushion')] },
  stool: { size: [1, 1], parts: (S) => [...legs(S, 9, 9, 14, 14, 12, 'woodDark'), cyl(16, 16, 8, 12, 3, 'fabric')] },
  bar_stool: {
    size: [1, 1],
    parts: () => [
      cyl(16, 18, 6, 0, 2, 'steel'),
      cyl(16, 18, 1.5, 2, 18, 'metal'),
      box(10, 17, 12, 2, 8, 1, 'metal', { shine: false }),
      cyl(16, 16, 8, 20, 4, 'fabric'),
    ],
  },
  beanbag: {
    size: [1, 1],
    parts: () => [ball(16, 18, 8, 12, 'fabric', { squash: 0.75 }), ball(15, 10, 15, 9, 'fabric', { squash: 0.8, lift: -4 })],
  },
  sofa_two: { size: [2, 1], seat: [16, 18, 12], parts: (S) => sofa(S, 2, { pillow: true }) },
  sofa_three: { size: [3, 1], seat: [16, 18, 12], parts: (S) => sofa(S, 3, { pillow: true }) },
  sofa_four: { size: [4, 1], seat: [16, 18, 12], parts: (S) => sofa(S, 4, { pillow: true }) },
  chaise: {
    size: [2, 1],
    parts: (S) => [
      ...legs(S, 2, 8, 60, 20, 3, 'woodDark'),
      box(2, 8, 60, 20, 3, 6, 'fabric', { round: 2 }),
      box(2, 6, 14, 22, 3, 14, 'fabric', { round: 3 }),
      box(20, 10, 10, 4, 9, 4, 'cushion', { round: 2 }),
    ],
  },
  sofa_corner: {
    size: [3, 2],
    seat: [16, 18, 12],
    parts: (S) => {
      const p = sofa(S, 3);
      // The chaise end of the L: seat and arm running towards the viewer.
      p.push(box(70, 28, 20, 30, 0, 7, 'fabric', { shine: false }));
      p.push(...cushions(S, 70, 28, 20, 30, 7, 4, 1, 'fabric'));
      p.push(box(90, 8, 6, 52, 0, 14, 'fabric', { round: S.form.round, fg: true }));
      return p;
    },
  },
  bench: {
    size: [2, 1],
    seat: [16, 18, 11],
    parts: (S) => [
      ...legs(S, 2, 10, 60, 14, 8, 'woodDark'),
      slab(S, 2, 10, 60, 14, 8, 3, 'fabric'),
      box(4, 9, 56, 2, 11, 2, 'woodDark', { shine: false, fg: true }),
    ],
  },
  bench_long: { size: [3, 1], parts: (S) => [...legs(S, 2, 10, 92, 14, 8, 'woodDark'), slab(S, 2, 10, 92, 14, 8, 3, 'fabric')] },
};

export { slab };
