// Wall-hung decor: thin parts against the back edge of the cell, raised.
import { box, ball, face } from './parts.mjs';

const ART = [
  ['red', 'yellow', 'blue'],
  ['blue', 'green', 'paper'],
  ['yellow', 'pink', 'red'],
  ['green', 'sky', 'yellow'],
  ['pink', 'blue', 'paper'],
  ['sky', 'red', 'green'],
];

function framedArt(i) {
  const [a, b, c] = ART[i];
  return {
    size: [1, 1],
    placement: 'wall',
    parts: () => [
      box(5, 0, 22, 3, 22, 22, 'woodDark', {
        details: [
          face(7, 2, 18, 18, 'paper', 3),
          face(8, 3, 16, 8, a, 2),
          face(8 + (i % 3) * 3, 11, 8, 6, b, 3),
          face(16, 13, 6, 4, c, 2),
          face(9, 16, 2, 2, 'light', 4),
        ],
      }),
    ],
  };
}

export const DECOR = {
  framed_art_a: framedArt(0),
  framed_art_b: framedArt(1),
  framed_art_c: framedArt(2),
  framed_art_d: framedArt(3),
  framed_art_e: framedArt(4),
  framed_art_f: framedArt(5),
  painting: {
    size: [1, 1],
    placement: 'wall',
    parts: () => [
      box(3, 0, 26, 3, 20, 24, 'wood', {
        details: [
          face(5, 2, 22, 20, 'sky', 2),
          face(5, 2, 22, 8, 'green', 2),
          face(16, 8, 8, 6, 'leafDark', 1),
          face(8, 15, 4, 4, 'light', 3),
        ],
      }),
    ],
  },
  wall_clock: {
    size: [1, 1],
    placement: 'wall',
    parts: () => [
      ball(16, 1, 40, 7, 'woodDark'),
      ball(16, 2, 40, 5.5, 'white', { lift: 1 }),
      box(15, 8, 1, 1, 38, 5, 'screen', { shine: false }),
      box(15, 8, 4, 1, 39, 1, 'screen', { shine: false }),
    ],
  },
  shelf_plants: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(4, 0, 56, 8, 28, 3, 'wood'),
      ball(14, 4, 36, 6, 'plant', { leafy: true }),
      ball(32, 4, 35, 5, 'leafDark', { leafy: true }),
      box(44, 2, 8, 4, 31, 7, 'pot'),
      ball(48, 4, 42, 5, 'plant', { leafy: true }),
    ],
  },
  neon_sign: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(6, 0, 52, 2, 30, 14, 'screen', {
        details: [
          face(9, 3, 14, 2, 'pink', 3),
          face(9, 3, 2, 8, 'pink', 3),
          face(27, 3, 2, 8, 'glow', 3),
          face(27, 9, 10, 2, 'glow', 3),
          face(41, 3, 14, 2, 'yellow', 3),
          face(41, 9, 14, 2, 'yellow', 3),
        ],
      }),
    ],
  },
  pinboard: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(6, 0, 52, 2, 20, 24, 'woodDark', {
        details: [
          face(8, 2, 48, 20, 'wood', 3),
          face(11, 12, 8, 8, 'yellow', 3),
          face(22, 5, 10, 8, 'paper', 3),
          face(36, 11, 9, 9, 'pink', 3),
          face(47, 4, 7, 7, 'sky', 3),
          face(14, 19, 2, 1, 'red', 2),
        ],
      }),
    ],
  },
  hanging_plant: {
    size: [1, 1],
    placement: 'wall',
    parts: () => [
      box(15, 6, 1, 1, 48, 10, 'steel', { shine: false }),
      ball(16, 6, 44, 6, 'pot', { squash: 0.7 }),
      ball(16, 8, 38, 8, 'plant', { leafy: true }),
      ball(12, 9, 30, 4, 'leafDark', { leafy: true }),
    ],
  },
  whiteboard_wall: {
    size: [3, 1],
    placement: 'wall',
    parts: () => [
      box(4, 0, 88, 2, 18, 30, 'white', {
        details: [
          face(6, 2, 84, 26, 'white', 3),
          face(12, 20, 30, 1, 'blue', 2),
          face(12, 16, 20, 1, 'blue', 2),
          face(50, 18, 24, 1, 'red', 2),
          face(50, 8, 12, 6, 'green', 3),
        ],
      }),
      box(4, 2, 88, 2, 17, 2, 'steel', { shine: false }),
    ],
  },
  wall_screen_dashboard: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(4, 0, 56, 3, 22, 26, 'screen', {
        details: [
          face(6, 2, 52, 22, 'screen', 2),
          face(8, 4, 14, 8, 'glow', 2),
          face(8, 16, 20, 1, 'green', 3),
          face(26, 4, 30, 1, 'yellow', 3),
          ...[0, 1, 2, 3, 4].map((i) => face(30 + i * 5, 6, 3, 4 + ((i * 3) % 7) * 2, 'glow', 3)),
        ],
      }),
    ],
  },
  wall_tv: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(4, 0, 56, 3, 22, 30, 'screen', {
        details: [face(6, 2, 52, 26, 'glow', 1), face(8, 22, 10, 3, 'glow', 3), face(9, 24, 3, 1, 'light', 4)],
      }),
    ],
  },
  wall_screen: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [box(4, 0, 56, 3, 22, 28, 'screen', { details: [face(6, 2, 52, 24, 'glow', 2), face(8, 22, 6, 2, 'glow', 4)] })],
  },
  room_sign: {
    size: [1, 1],
    placement: 'wall',
    parts: () => [
      box(6, 0, 20, 2, 34, 12, 'paint', {
        details: [face(8, 2, 16, 8, 'white', 3), face(10, 6, 10, 1, 'screen', 1), face(10, 4, 7, 1, 'screen', 1)],
      }),
    ],
  },
  window_panoramic: {
    size: [2, 1],
    placement: 'wall',
    parts: () => [
      box(0, 0, 64, 4, 8, 48, 'trim', {
        details: [
          face(3, 3, 28, 42, 'sky', 3),
          face(33, 3, 28, 42, 'sky', 3),
          face(3, 3, 28, 14, 'sky', 2),
          face(33, 3, 28, 14, 'sky', 2),
          face(6, 30, 2, 10, 'white', 4),
          face(36, 30, 2, 10, 'white', 4),
        ],
      }),
    ],
  },
};
