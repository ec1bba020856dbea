// Plants, lamps, sculpture and rugs.
import { box, cyl, ball, slab, onTop } from './parts.mjs';

function pot(S, r, h, ramp = 'pot') {
  return [cyl(16, 20, r, 0, h, ramp), cyl(16, 20, r - 1.5, h, 1, 'soil', { topTone: 2 })];
}

// A rug: a border band, a field with bands of the darker tone and a
// central panel, fringe dots on the short ends.
function rug(w, d, S) {
  const details = [
    onTop(0, 0, w, 3, 'cushion', 2),
    onTop(0, d - 3, w, 3, 'cushion', 2),
    onTop(0, 0, 3, d, 'cushion', 2),
    onTop(w - 3, 0, 3, d, 'cushion', 2),
    onTop(5, 5, w - 10, 1, 'cushion', 3),
    onTop(5, d - 6, w - 10, 1, 'cushion', 3),
    onTop(5, 5, 1, d - 10, 'cushion', 3),
    onTop(w - 6, 5, 1, d - 10, 'cushion', 3),
  ];
  for (let y = 10; y < d - 10; y += 8) details.push(onTop(9, y, w - 18, 2, 'fabric', 2));
  details.push(onTop(Math.floor(w / 2) - 10, Math.floor(d / 2) - 6, 20, 12, 'cushion', 3));
  details.push(onTop(Math.floor(w / 2) - 6, Math.floor(d / 2) - 3, 12, 6, 'fabric', 1));
  return [box(0, 0, w, d, 0, 1, 'fabric', { round: S.form.round, details, shine: false, grain: false })];
}

export const PLANTS = {
  plant_small: { size: [1, 1], parts: (S) => [...pot(S, 6, 8), ball(16, 20, 14, 7, 'plant', { leafy: true })] },
  plant_medium: {
    size: [1, 1],
    parts: (S) => [...pot(S, 7, 10), ball(14, 20, 20, 8, 'plant', { leafy: true }), ball(19, 19, 26, 7, 'plant', { leafy: true })],
  },
  plant_large: {
    size: [1, 1],
    parts: (S) => [
      ...pot(S, 8, 12),
      ball(12, 19, 22, 8, 'leafDark', { leafy: true }),
      ball(20, 21, 28, 8, 'plant', { leafy: true }),
      ball(14, 18, 36, 8, 'plant', { leafy: true }),
      ball(18, 19, 43, 6, 'plant', { leafy: true }),
    ],
  },
  plant_monstera: {
    size: [1, 1],
    parts: (S) => [
      ...pot(S, 8, 10),
      ball(9, 20, 20, 7, 'leafDark', { leafy: true, squash: 0.7 }),
      ball(23, 20, 22, 7, 'plant', { leafy: true, squash: 0.7 }),
      ball(16, 18, 30, 8, 'plant', { leafy: true, squash: 0.75 }),
    ],
  },
  plant_cactus: {
    size: [1, 1],
    parts: (S) => [
      ...pot(S, 7, 8),
      cyl(16, 20, 4, 9, 24, 'plant'),
      cyl(10, 20, 2, 18, 8, 'plant'),
      box(10, 19, 4, 2, 17, 2, 'plant', { shine: false }),
      cyl(22, 20, 2, 22, 7, 'plant'),
      cyl(16, 20, 1.5, 33, 2, 'pink'),
    ],
  },
  plant_bamboo: {
    size: [1, 1],
    parts: (S) => [
      ...pot(S, 8, 10),
      ...[10, 15, 20].map((u, i) => cyl(u, 20, 1, 10, 30 + i * 6, 'plant')),
      ball(10, 20, 38, 5, 'plant', { leafy: true }),
      ball(20, 20, 46, 5, 'plant', { leafy: true }),
      ball(15, 19, 52, 5, 'leafDark', { leafy: true }),
    ],
  },
  plant_tree: {
    size: [1, 1],
    parts: (S) => [
      ...pot(S, 8, 12),
      cyl(16, 20, 1.5, 12, 22, 'woodDark'),
      ball(16, 20, 44, 11, 'plant', { leafy: true }),
      ball(11, 19, 36, 7, 'leafDark', { leafy: true }),
    ],
  },
  planter_long: {
    size: [3, 1],
    parts: (S) => [
      slab(S, 2, 10, 92, 16, 0, 12, 'pot'),
      ...[10, 26, 42, 58, 74, 88].map((u, i) => ball(u, 18, 16 + (i % 2) * 3, 8, i % 2 ? 'plant' : 'leafDark', { leafy: true })),
    ],
  },
  floor_lamp: {
    size: [1, 1],
    parts: () => [cyl(16, 18, 6, 0, 2, 'steel'), cyl(16, 18, 1, 2, 36, 'steel'), cyl(16, 18, 8, 38, 10, 'light')],
  },
  sculpture: {
    size: [1, 1],
    parts: () => [box(6, 10, 20, 16, 0, 14, 'stone'), ball(16, 18, 24, 7, 'metal'), ball(18, 17, 33, 4, 'metal')],
  },
  rug_small: { size: [2, 2], parts: (S) => rug(64, 64, S) },
  rug_large: { size: [4, 3], parts: (S) => rug(128, 96, S) },
  rug_round: {
    size: [3, 3],
    parts: () => [
      cyl(48, 48, 44, 0, 1, 'cushion', { topTone: 2 }),
      cyl(48, 48, 40, 1, 1, 'fabric'),
      cyl(48, 48, 26, 2, 1, 'cushion', { topTone: 2 }),
      cyl(48, 48, 22, 3, 1, 'fabric', { topTone: 2 }),
    ],
  },
};
