// Kitchen appliances and bins.
import { box, cyl, slab, face, onTop } from './parts.mjs';

export const KITCHEN = {
  coffee_machine: {
    size: [1, 1],
    parts: (S) => [
      slab(S, 2, 8, 28, 20, 0, 16, 'woodDark', { details: [face(4, 2, 24, 12, 'woodDark', 1)] }),
      box(6, 10, 20, 14, 16, 22, 'steel', {
        details: [face(9, 4, 14, 8, 'screen', 1), face(10, 14, 4, 2, 'red', 3), face(16, 14, 4, 2, 'glow', 3)],
      }),
      box(13, 21, 6, 4, 20, 4, 'white', { shine: false }),
    ],
  },
  water_cooler: {
    size: [1, 1],
    parts: () => [
      box(7, 12, 18, 14, 0, 28, 'white', { details: [face(11, 16, 3, 2, 'blue', 3), face(18, 16, 3, 2, 'red', 3)] }),
      cyl(16, 19, 7, 28, 14, 'water'),
      cyl(16, 19, 3, 42, 2, 'water'),
    ],
  },
  fridge: {
    size: [1, 1],
    parts: (S) => [
      slab(S, 2, 6, 28, 22, 0, 58, 'white', {
        details: [face(3, 38, 26, 1, 'steel', 1), face(24, 42, 2, 10, 'metal', 4), face(24, 22, 2, 12, 'metal', 4)],
      }),
    ],
  },
  sink_cabinet: {
    size: [2, 1],
    parts: () => [
      box(0, 6, 64, 22, 0, 18, 'paint', {
        details: [
          face(2, 2, 29, 14, 'paint', 3),
          face(33, 2, 29, 14, 'paint', 3),
          face(28, 10, 2, 3, 'metal', 4),
          face(35, 10, 2, 3, 'metal', 4),
        ],
      }),
      box(0, 4, 64, 26, 18, 2, 'stone', { details: [onTop(20, 9, 24, 14, 'metal', 1), onTop(22, 11, 20, 10, 'steel', 2)] }),
      box(30, 6, 4, 3, 20, 8, 'metal', { shine: false }),
    ],
  },
  trash_bin: { size: [1, 1], parts: () => [cyl(16, 18, 8, 0, 16, 'steel'), cyl(16, 18, 8.5, 16, 2, 'metal')] },
  snack_shelf: {
    size: [2, 1],
    parts: () => [
      box(0, 10, 64, 16, 0, 40, 'wood', {
        details: [0, 1, 2].flatMap((r) => [
          face(2, 2 + r * 13, 60, 11, 'woodDark', 0),
          ...[0, 1, 2, 3, 4, 5, 6].map((c) =>
            face(4 + c * 8, 2 + r * 13, 6, 7 + ((c + r) % 3), ['red', 'yellow', 'green', 'blue', 'pink', 'paper'][(c * 2 + r) % 6], 3),
          ),
        ]),
      }),
    ],
  },
  microwave: {
    size: [0, 0],
    item: [22, 14],
    parts: () => [
      box(0, 0, 22, 14, 0, 12, 'white', {
        details: [face(2, 2, 14, 8, 'screen', 1), face(18, 6, 2, 4, 'steel', 1), face(3, 7, 4, 2, 'glow', 3)],
      }),
    ],
  },
};
