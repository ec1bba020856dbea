// Storage, boards and office equipment.
import { box, cyl, slab, legs, face, onTop, spines } from './parts.mjs';

function shelfUnit(S, w, h, rows, seed, o = {}) {
  const t = S.form.frame >= 5 ? 3 : 2;
  const details = [];
  const gap = Math.floor((h - t) / rows);
  for (let r = 0; r < rows; r++) {
    const z = t + r * gap;
    details.push(face(t, z + gap - 2, w - t * 2, 2, S.form.leg === 'steel' ? 'wood' : 'woodDark', S.form.leg === 'steel' ? 3 : 1));
    details.push(face(t, z, w - t * 2, gap - 2, 'woodDark', 0));
    if (o.books !== false) details.push(...spines(t + 1, z, w - t * 2 - 2, gap - 3, seed + r));
  }
  // Loft shelving is an open black steel frame around wooden boards.
  const frame = S.form.leg === 'steel' ? 'steel' : 'wood';
  return [box(0, 10, w, 16, 0, h, frame, { details }), slab(S, 0, 10, w, 16, h, S.form.frame >= 5 ? 2 : 1, frame, { surface: o.surface })];
}

function doors(w, z, h, count, ramp, tone = 3) {
  const out = [];
  const each = Math.floor((w - 4) / count);
  for (let i = 0; i < count; i++) {
    out.push(face(2 + i * each, z, each - 1, h, ramp, tone));
    out.push(face(2 + i * each + (i % 2 === 0 ? each - 4 : 2), z + Math.floor(h / 2), 1, 3, 'metal', 4));
  }
  return out;
}

export const STORAGE = {
  cabinet_small: {
    size: [1, 1],
    parts: (S) => [slab(S, 2, 8, 28, 20, 0, 20, 'wood', { surface: true, details: doors(28, 2, 15, 2, 'woodDark', 2) })],
  },
  shelf_low: { size: [2, 1], parts: (S) => shelfUnit(S, 64, 22, 2, 3, { surface: true }) },
  shelf_tall: { size: [2, 1], parts: (S) => shelfUnit(S, 64, 62, 4, 7) },
  bookshelf_wide: { size: [3, 1], parts: (S) => shelfUnit(S, 96, 58, 4, 11) },
  sideboard_planter: {
    size: [3, 1],
    parts: (S) => [
      slab(S, 0, 8, 96, 20, 0, 18, 'wood', { surface: true, details: doors(96, 2, 13, 4, 'woodDark', 2) }),
      box(4, 10, 88, 14, 18, 3, 'pot'),
      ...[10, 30, 50, 70, 86].map((u, i) => ({ kind: 'ball', u, v: 17, z: 26 + (i % 2) * 2, r: 8, ramp: 'plant', leafy: true })),
    ],
  },
  wardrobe: { size: [2, 1], parts: (S) => [slab(S, 2, 8, 60, 22, 0, 60, 'wood', { details: doors(60, 3, 54, 2, 'wood', 3) })] },
  lockers: {
    size: [2, 1],
    parts: () => [
      box(0, 8, 64, 22, 0, 58, 'paint', {
        details: [0, 1, 2, 3].flatMap((i) => [
          face(1 + i * 16, 2, 14, 54, 'paint', 3),
          face(3 + i * 16, 48, 10, 1, 'paint', 1),
          face(3 + i * 16, 45, 10, 1, 'paint', 1),
          face(12 + i * 16, 26, 1, 4, 'metal', 4),
        ]),
      }),
    ],
  },
  coat_rack: {
    size: [1, 1],
    parts: () => [
      cyl(16, 18, 6, 0, 2, 'woodDark'),
      cyl(16, 18, 1.5, 2, 44, 'woodDark'),
      box(8, 17, 16, 2, 40, 2, 'woodDark', { shine: false }),
      box(7, 18, 6, 3, 26, 14, 'fabric', { round: 2 }),
      box(19, 18, 5, 3, 30, 10, 'red', { round: 2 }),
    ],
  },
  whiteboard: {
    size: [3, 1],
    parts: (S) => [
      ...legs(S, 6, 14, 84, 6, 14, 'steel'),
      box(2, 15, 92, 3, 14, 40, 'white', {
        details: [
          face(4, 2, 88, 36, 'white', 3),
          face(10, 30, 30, 1, 'blue', 2),
          face(10, 26, 22, 1, 'blue', 2),
          face(48, 24, 28, 1, 'red', 2),
          face(48, 18, 14, 6, 'green', 3),
          face(10, 14, 20, 1, 'steel', 2),
        ],
      }),
      box(2, 18, 92, 3, 14, 2, 'steel', { shine: false }),
    ],
  },
  flipchart: {
    size: [1, 1],
    parts: () => [
      box(6, 22, 2, 2, 0, 42, 'steel', { shine: false }),
      box(24, 22, 2, 2, 0, 42, 'steel', { shine: false }),
      box(15, 8, 2, 2, 0, 42, 'steel', { shine: false }),
      box(5, 18, 22, 2, 18, 26, 'paper', {
        details: [face(8, 36, 14, 1, 'blue', 2), face(8, 32, 10, 1, 'red', 2), face(8, 28, 12, 1, 'steel', 2)],
      }),
    ],
  },
  partition: {
    size: [2, 1],
    parts: (S) => [
      box(2, 12, 4, 8, 0, 2, 'steel'),
      box(58, 12, 4, 8, 0, 2, 'steel'),
      box(0, 14, 64, 4, 2, 34, 'fabric', { round: S.form.round, details: [face(2, 2, 60, 30, 'fabric', 3)] }),
    ],
  },
  phone_booth: {
    size: [2, 2],
    parts: () => [
      box(0, 4, 64, 56, 0, 4, 'paint', { shine: false }),
      box(0, 4, 4, 56, 4, 58, 'paint', { shine: false }),
      box(60, 4, 4, 56, 4, 58, 'paint', { shine: false }),
      box(4, 4, 56, 6, 4, 58, 'fabric', { shine: false }),
      box(8, 12, 48, 14, 4, 24, 'fabric', { round: 2 }),
      box(0, 4, 64, 56, 62, 4, 'paint'),
      box(4, 56, 56, 2, 4, 58, 'glass', { details: [face(8, 10, 2, 40, 'glass', 4), face(12, 40, 2, 10, 'glass', 4)], frontTone: 3 }),
    ],
  },
  printer: {
    size: [1, 1],
    parts: (S) => [
      slab(S, 3, 8, 26, 20, 0, 18, 'white', { details: [face(5, 3, 22, 5, 'white', 1), face(5, 10, 22, 1, 'steel', 1)] }),
      box(5, 8, 22, 16, 18, 6, 'white', { surface: true, details: [onTop(7, 10, 18, 6, 'steel', 1), onTop(20, 19, 3, 2, 'green', 3)] }),
      box(8, 20, 16, 6, 12, 1, 'paper', { shine: false }),
    ],
  },
  display_stand: {
    size: [1, 1],
    parts: () => [
      box(6, 12, 20, 14, 0, 4, 'steel'),
      box(14, 16, 4, 4, 4, 18, 'steel', { shine: false }),
      box(4, 16, 24, 3, 20, 18, 'screen', { details: [face(6, 2, 20, 14, 'glow', 2), face(8, 12, 4, 2, 'glow', 4)] }),
    ],
  },
};
