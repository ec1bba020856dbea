// Tables and desks: the furniture bases that come in the nine colours. The
// colour paints the "paint" parts (modesty panels, drawers, frames).
import { box, cyl, slab, table, legs, face, onTop } from './parts.mjs';

const C = 32;

function desk(S, w, d, o = {}) {
  const h = o.height ?? 18;
  const parts = table(S, 0, 3, w, d - 6, h, { panels: true, legRamp: 'paint' });
  // The modesty panel under the far edge: what tells a desk from a table.
  if (S.form.leg === 'slim' || S.form.leg === 'steel') parts.push(box(4, 6, w - 8, 2, 5, h - 8, 'paint', { shine: false }));
  // A drawer pedestal on the right, painted.
  if (o.pedestal !== false) {
    parts.push(
      box(w - 14, 6, 10, d - 12, 0, h - 4, 'paint', { details: [face(w - 12, 9, 6, 1, 'paint', 0), face(w - 12, 4, 6, 1, 'paint', 0)] }),
    );
  }
  return parts;
}

export const FURNITURE = {
  desk: { size: [2, 1], parts: (S) => desk(S, 2 * C, C) },
  desk_large: { size: [3, 1], parts: (S) => desk(S, 3 * C, C) },
  desk_small: { size: [1, 1], parts: (S) => desk(S, C, C, { pedestal: false }) },
  desk_writing: {
    size: [2, 1],
    parts: (S) => [
      ...legs(S, 3, 4, 58, 21, 14, 'wood'),
      box(8, 4, 48, 19, 10, 4, 'paint', { shine: false, details: [face(28, 1, 8, 1, 'metal', 3)] }),
      slab(S, 3, 4, 58, 21, 14, 3, 'wood', { surface: true }),
    ],
  },
  desk_corner: {
    size: [2, 2],
    parts: (S) => [
      ...table(S, 0, 3, 64, 23, 18, { panels: true, legRamp: 'paint' }),
      ...table(S, 0, 26, 24, 36, 18, { legRamp: 'paint', surface: false }),
      box(4, 40, 16, 18, 0, 14, 'paint', { details: [face(6, 8, 12, 1, 'paint', 0), face(6, 4, 12, 1, 'paint', 0)] }),
    ],
  },
  desk_shared: {
    size: [4, 2],
    parts: (S) => [
      ...table(S, 0, 3, 128, 58, 18, { panels: true, legRamp: 'paint' }),
      box(4, 31, 120, 2, 18, 10, 'paint', { shine: false }),
    ],
  },
  standing_desk: {
    size: [2, 1],
    parts: (S) => [
      box(6, 12, 4, 4, 0, 21, 'steel', { shine: false }),
      box(54, 12, 4, 4, 0, 21, 'steel', { shine: false }),
      box(2, 10, 14, 8, 0, 2, 'steel', { shine: false }),
      box(48, 10, 14, 8, 0, 2, 'steel', { shine: false }),
      box(10, 13, 44, 2, 16, 2, 'paint', { shine: false }),
      slab(S, 0, 4, 64, 20, 21, 3, 'wood', { surface: true, details: [onTop(2, 18, 6, 1, 'paint', 2)] }),
    ],
  },
  console_table: { size: [2, 1], parts: (S) => table(S, 2, 8, 60, 12, 16, { legRamp: 'paint' }) },
  workbench: {
    size: [3, 1],
    parts: (S) => [...table(S, 0, 3, 96, 24, 18, { legRamp: 'paint' }), box(6, 8, 84, 14, 4, 2, 'paint', { shine: false })],
  },
  meeting_table_small: { size: [3, 2], parts: (S) => table(S, 4, 8, 88, 48, 17, { panels: true, legRamp: 'paint' }) },
  meeting_table_large: {
    size: [6, 2],
    parts: (S) => [
      ...table(S, 4, 8, 184, 48, 17, { panels: true, legRamp: 'paint' }),
      box(60, 26, 72, 12, 2, 12, 'paint', { shine: false }),
    ],
  },
  dining_table: { size: [3, 2], parts: (S) => table(S, 6, 10, 84, 44, 17, { legRamp: 'paint' }) },
  table_round: {
    size: [2, 2],
    parts: () => [cyl(32, 34, 10, 0, 2, 'paint'), cyl(32, 34, 3, 2, 12, 'paint'), cyl(32, 32, 26, 14, 3, 'wood', { surface: true })],
  },
  table_square: { size: [1, 1], parts: (S) => table(S, 3, 4, 26, 24, 16, { legRamp: 'paint' }) },
  table_high: {
    size: [2, 1],
    parts: (S) => [
      box(8, 12, 3, 3, 0, 23, 'paint', { shine: false }),
      box(53, 12, 3, 3, 0, 23, 'paint', { shine: false }),
      box(8, 12, 48, 3, 4, 2, 'paint', { shine: false }),
      slab(S, 2, 6, 60, 18, 23, 3, 'wood', { surface: true }),
    ],
  },
  coffee_table: {
    size: [2, 1],
    parts: (S) => [
      ...legs(S, 4, 8, 56, 18, 6, 'paint'),
      box(8, 11, 48, 12, 2, 2, 'paint', { shine: false }),
      slab(S, 4, 8, 56, 18, 6, 3, 'wood', { surface: true }),
    ],
  },
  side_table: {
    size: [1, 1],
    parts: () => [cyl(16, 18, 7, 0, 2, 'paint'), cyl(16, 18, 2, 2, 8, 'paint'), cyl(16, 16, 9, 9, 3, 'wood', { surface: true })],
  },
  bar_table: {
    size: [1, 1],
    parts: () => [cyl(16, 18, 8, 0, 2, 'paint'), cyl(16, 18, 2, 2, 22, 'paint'), cyl(16, 16, 11, 23, 3, 'wood', { surface: true })],
  },
  reception: {
    size: [6, 1],
    parts: (S) => [
      box(2, 2, 188, 12, 0, 18, 'wood', { shine: false }),
      slab(S, 2, 2, 188, 12, 18, 2, 'wood', { surface: true }),
      box(0, 14, 192, 14, 0, 26, 'paint', { details: [face(6, 20, 180, 1, 'paint', 3), face(84, 8, 24, 6, 'light', 2)] }),
      slab(S, 0, 12, 192, 16, 26, 2, 'wood'),
    ],
  },
  kitchen_counter: {
    size: [3, 1],
    parts: () => [
      box(0, 6, 96, 22, 0, 18, 'paint', {
        details: [0, 1, 2, 3, 4, 5]
          .map((i) => face(i * 16 + 1, 2, 14, 14, 'paint', 3))
          .concat([0, 1, 2, 3, 4, 5].map((i) => face(i * 16 + 7, 13, 2, 1, 'metal', 1))),
      }),
      box(0, 4, 96, 26, 18, 2, 'stone', { surface: true, details: [onTop(36, 8, 20, 12, 'metal', 1), onTop(44, 6, 2, 4, 'metal', 3)] }),
    ],
  },
  kitchen_island: {
    size: [3, 2],
    parts: () => [
      box(6, 10, 84, 46, 0, 18, 'paint', { details: [0, 1, 2, 3, 4].map((i) => face(8 + i * 16, 2, 14, 14, 'paint', 3)) }),
      box(2, 6, 92, 52, 18, 2, 'stone', { surface: true }),
    ],
  },
  picnic_table: {
    size: [3, 2],
    parts: (S) => [
      ...legs(S, 4, 16, 88, 30, 13, 'paint'),
      slab(S, 4, 16, 88, 30, 13, 3, 'wood', {
        surface: true,
        details: [0, 1, 2, 3].map((i) => onTop(4, 18 + i * 7, 88, 1, 'woodDark', 2)),
      }),
      ...legs(S, 6, 2, 84, 8, 7, 'paint'),
      slab(S, 6, 2, 84, 8, 7, 2, 'wood'),
      ...legs(S, 6, 52, 84, 8, 7, 'paint'),
      slab(S, 6, 52, 84, 8, 7, 2, 'wood'),
    ],
  },
};
