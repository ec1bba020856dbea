// Games and music.
import { box, cyl, ball, legs, slab, face, onTop } from './parts.mjs';

export const FUN = {
  ping_pong_table: {
    size: [3, 2],
    parts: (S) => [
      ...legs(S, 8, 10, 80, 44, 15, 'steel'),
      box(4, 8, 88, 48, 15, 2, 'green', {
        details: [
          onTop(4, 31, 88, 1, 'white', 3),
          onTop(47, 8, 2, 48, 'white', 3),
          onTop(4, 8, 88, 1, 'white', 3),
          onTop(4, 55, 88, 1, 'white', 3),
        ],
      }),
      box(46, 6, 4, 52, 17, 4, 'white', { shine: false, frontTone: 2, topTone: 2 }),
      ball(30, 24, 19, 1, 'yellow'),
    ],
  },
  foosball_table: {
    size: [2, 1],
    parts: (S) => [
      ...legs(S, 6, 6, 52, 20, 12, 'woodDark'),
      box(4, 4, 56, 24, 12, 8, 'wood', { details: [onTop(8, 7, 48, 18, 'green', 2), onTop(31, 7, 1, 18, 'white', 3)] }),
      ...[14, 24, 38, 48].map((u, i) =>
        box(u, 2, 2, 28, 19, 2, 'metal', { shine: false, details: [onTop(u, 12 + i, 2, 3, i % 2 ? 'red' : 'blue', 3)] }),
      ),
    ],
  },
  arcade_cabinet: {
    size: [1, 1],
    parts: () => [
      box(3, 6, 26, 22, 0, 52, 'paint', { details: [face(5, 44, 22, 5, 'yellow', 3), face(5, 2, 22, 14, 'paint', 1)] }),
      box(5, 20, 22, 8, 20, 6, 'screen', { details: [onTop(9, 23, 2, 2, 'red', 3), onTop(19, 23, 2, 2, 'blue', 3)] }),
      box(5, 26, 22, 2, 28, 14, 'screen', { details: [face(7, 2, 18, 10, 'glow', 2), face(8, 9, 3, 2, 'glow', 4)], shine: false }),
    ],
  },
  piano: {
    size: [2, 1],
    parts: (S) => [
      slab(S, 4, 2, 56, 14, 0, 36, 'woodDark', { details: [face(8, 6, 48, 14, 'woodDark', 1)] }),
      box(6, 16, 52, 6, 16, 3, 'white', {
        details: [onTop(6, 16, 52, 3, 'white', 3), ...[0, 1, 2, 3, 4, 5, 6, 7, 8].map((i) => onTop(9 + i * 5, 16, 2, 3, 'screen', 1))],
      }),
      ...legs(S, 18, 24, 28, 6, 9, 'woodDark'),
      slab(S, 18, 24, 28, 6, 9, 2, 'fabric'),
    ],
  },
  vending_machine: {
    size: [1, 1],
    parts: () => [
      box(2, 6, 28, 22, 0, 58, 'paint', {
        details: [
          face(4, 14, 16, 40, 'glass', 2),
          ...[0, 1, 2, 3, 4].flatMap((r) =>
            [0, 1, 2].map((c) => face(6 + c * 5, 18 + r * 7, 3, 4, ['red', 'yellow', 'green', 'blue', 'pink'][(r + c) % 5], 3)),
          ),
          face(22, 30, 6, 14, 'screen', 2),
          face(4, 4, 16, 6, 'screen', 1),
        ],
      }),
    ],
  },
  jukebox: {
    size: [1, 1],
    parts: () => [
      box(3, 10, 26, 18, 0, 38, 'paint', {
        details: [
          face(6, 24, 20, 10, 'light', 3),
          face(6, 6, 20, 12, 'woodDark', 1),
          face(8, 8, 16, 1, 'yellow', 3),
          face(8, 12, 16, 1, 'yellow', 3),
        ],
      }),
      cyl(16, 19, 13, 38, 4, 'paint'),
    ],
  },
  game_console_set: {
    size: [2, 1],
    parts: (S) => [
      slab(S, 4, 14, 56, 12, 0, 10, 'woodDark', { details: [face(8, 2, 20, 5, 'screen', 1), face(36, 2, 20, 5, 'screen', 1)] }),
      box(10, 16, 44, 3, 10, 24, 'screen', { details: [face(2, 2, 40, 20, 'glow', 2), face(4, 18, 6, 2, 'glow', 4)] }),
      box(30, 19, 4, 3, 10, 2, 'steel', { shine: false }),
      box(14, 22, 8, 4, 10, 2, 'screen'),
    ],
  },
  bean_bag_group: {
    size: [3, 2],
    parts: () => [
      { kind: 'ball', u: 20, v: 24, z: 8, r: 13, ramp: 'fabric', squash: 0.75 },
      { kind: 'ball', u: 74, v: 22, z: 8, r: 13, ramp: 'cushion', squash: 0.75 },
      { kind: 'ball', u: 48, v: 46, z: 8, r: 13, ramp: 'red', squash: 0.75 },
    ],
  },
};
