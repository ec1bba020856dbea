// Garden and street furniture. Seats here carry no colour variants.
import { box, cyl, ball, legs, slab, face, onTop } from './parts.mjs';

function tree(S, o) {
  const parts = [cyl(32, 40, 4, 0, o.trunk, 'woodDark')];
  for (const [u, v, z, r, ramp] of o.crown) parts.push(ball(u, v, z, r, ramp, { leafy: true }));
  return parts;
}

export const OUTDOOR = {
  tree: {
    size: [2, 2],
    parts: (S) =>
      tree(S, {
        trunk: 30,
        crown: [
          [22, 40, 38, 14, 'leafDark'],
          [42, 42, 40, 14, 'leafDark'],
          [32, 38, 54, 17, 'plant'],
          [24, 40, 66, 10, 'plant'],
        ],
      }),
  },
  tree_pine: {
    size: [2, 2],
    parts: () => [
      cyl(32, 40, 3, 0, 14, 'woodDark'),
      cyl(32, 40, 16, 12, 10, 'leafDark'),
      cyl(32, 40, 12, 22, 10, 'plant'),
      cyl(32, 40, 8, 32, 10, 'plant'),
      cyl(32, 40, 4, 42, 8, 'plant'),
    ],
  },
  tree_birch: {
    size: [2, 2],
    parts: () => [
      cyl(32, 40, 3, 0, 40, 'white'),
      box(31, 41, 2, 1, 10, 2, 'screen', { shine: false }),
      box(33, 41, 1, 1, 22, 2, 'screen', { shine: false }),
      ball(26, 40, 48, 11, 'plant', { leafy: true }),
      ball(38, 40, 54, 11, 'grass', { leafy: true }),
      ball(31, 39, 62, 9, 'grass', { leafy: true }),
    ],
  },
  bush: {
    size: [1, 1],
    parts: () => [
      ball(12, 20, 9, 9, 'leafDark', { leafy: true }),
      ball(20, 20, 11, 9, 'plant', { leafy: true }),
      ball(16, 18, 16, 7, 'plant', { leafy: true }),
    ],
  },
  flowerbed: {
    size: [2, 1],
    parts: () => [
      box(2, 8, 60, 20, 0, 6, 'stone', { details: [onTop(4, 10, 56, 16, 'soil', 2)] }),
      ...[8, 20, 32, 44, 56].map((u) => ball(u, 17, 10, 6, 'plant', { leafy: true })),
      ...[6, 14, 24, 30, 40, 48, 54].map((u, i) =>
        box(u, 14 + (i % 3) * 3, 2, 2, 12 + (i % 2) * 2, 1, ['red', 'yellow', 'pink'][i % 3], { shine: false }),
      ),
    ],
  },
  planter_large: { size: [1, 1], parts: (S) => [slab(S, 2, 8, 28, 22, 0, 14, 'stone'), ball(16, 19, 22, 11, 'plant', { leafy: true })] },
  bench_outdoor: {
    size: [2, 1],
    seat: [16, 18, 11],
    parts: () => [
      box(6, 12, 3, 12, 0, 10, 'steel', { shine: false }),
      box(55, 12, 3, 12, 0, 10, 'steel', { shine: false }),
      box(2, 12, 60, 12, 8, 3, 'wood', { details: [onTop(2, 16, 60, 1, 'woodDark', 2), onTop(2, 20, 60, 1, 'woodDark', 2)] }),
      box(2, 23, 60, 2, 7, 3, 'woodDark', { shine: false, fg: true }),
      box(2, 8, 60, 3, 12, 12, 'wood', { fg: true, details: [face(2, 6, 60, 1, 'woodDark', 1)] }),
    ],
  },
  table_outdoor: {
    size: [2, 2],
    parts: () => [cyl(32, 34, 9, 0, 2, 'steel'), cyl(32, 34, 2, 2, 12, 'steel'), cyl(32, 32, 24, 14, 3, 'wood', { surface: true })],
  },
  chair_outdoor: {
    size: [1, 1],
    seat: [16, 17, 12],
    parts: (S) => [
      ...legs({ form: { ...S.form, leg: 'steel', legW: 2 } }, 5, 6, 22, 20, 9),
      slab(S, 5, 6, 22, 20, 9, 3, 'wood'),
      box(5, 25, 22, 2, 8, 3, 'woodDark', { shine: false, fg: true }),
      box(5, 4, 22, 3, 12, 12, 'wood', { fg: true, details: [face(5, 5, 22, 1, 'woodDark', 1)] }),
    ],
  },
  umbrella: {
    size: [3, 3],
    parts: () => [
      cyl(48, 50, 8, 0, 3, 'stone'),
      cyl(48, 50, 1.5, 3, 52, 'white'),
      ball(48, 50, 58, 40, 'red', { squash: 0.45 }),
      ball(48, 50, 68, 3, 'white'),
    ],
  },
  street_lamp: {
    size: [1, 1],
    parts: () => [
      cyl(16, 20, 5, 0, 4, 'steel'),
      cyl(16, 20, 1.5, 4, 70, 'steel'),
      box(10, 17, 12, 6, 70, 4, 'steel'),
      box(11, 18, 10, 4, 67, 3, 'light', { shine: false }),
    ],
  },
  bin_outdoor: {
    size: [1, 1],
    parts: () => [cyl(16, 18, 8, 0, 20, 'green'), cyl(16, 18, 9, 20, 2, 'steel'), cyl(16, 18, 4, 22, 1, 'screen')],
  },
  bike_rack: {
    size: [2, 1],
    parts: () => [
      box(2, 16, 60, 2, 0, 2, 'steel', { shine: false }),
      ...[6, 20, 34, 48].map((u) => box(u, 12, 2, 10, 0, 14, 'metal', { shine: false })),
      ...[6, 20, 34, 48].map((u) => box(u, 12, 10, 2, 12, 2, 'metal', { shine: false })),
    ],
  },
  fence: {
    size: [2, 1],
    parts: () => [
      ...[0, 1, 2, 3, 4, 5, 6, 7].map((i) => box(1 + i * 8, 14, 5, 3, 0, 18, 'wood', { shine: false })),
      box(0, 17, 64, 1, 5, 2, 'woodDark', { shine: false }),
      box(0, 17, 64, 1, 13, 2, 'woodDark', { shine: false }),
    ],
  },
  fountain: {
    size: [3, 3],
    parts: () => [
      cyl(48, 50, 40, 0, 8, 'stone'),
      cyl(48, 50, 35, 8, 0 + 1, 'water'),
      cyl(48, 50, 6, 0, 26, 'stone'),
      cyl(48, 50, 14, 26, 4, 'stone'),
      cyl(48, 50, 11, 30, 1, 'water'),
      ball(48, 50, 38, 4, 'water'),
    ],
  },
};
