// Small items that stand on a desk or table (footprint [0, 0]); `item` is
// their base in sheet pixels, which is also their floor box.
import { box, cyl, ball, face, onTop } from './parts.mjs';

const monitor = (u, w, o = {}) => [
  box(u + Math.floor(w / 2) - 4, 6, 8, 5, 0, 1, 'steel', { shine: false }),
  box(u + Math.floor(w / 2) - 1, 7, 2, 2, 1, 5, 'steel', { shine: false }),
  box(u, 7, w, 2, 5, o.h ?? 12, 'screen', {
    details: [face(u + 1, 1, w - 2, (o.h ?? 12) - 2, o.glow ?? 'glow', 2), face(u + 2, (o.h ?? 12) - 3, 2, 1, 'glow', 4)],
    shine: false,
  }),
];
const keyboard = (u, v, w = 16) => [
  box(u, v, w, 5, 0, 1, 'white', {
    details: [onTop(u + 1, v + 1, w - 2, 1, 'steel', 2, { dots: true }), onTop(u + 1, v + 3, w - 2, 1, 'steel', 2, { dots: true })],
    shine: false,
  }),
];
const mouse = (u, v) => [box(u, v, 3, 4, 0, 1, 'white', { shine: false })];
const laptop = (u, v, w = 20) => [
  box(u, v + 5, w, 9, 0, 1, 'metal', {
    details: [onTop(u + 2, v + 6, w - 4, 4, 'steel', 2, { dots: true }), onTop(u + 7, v + 11, 6, 2, 'steel', 3)],
    shine: false,
  }),
  box(u, v + 4, w, 1, 1, 11, 'metal', { details: [face(u + 1, 1, w - 2, 9, 'glow', 2)], shine: false }),
];
const mug = (u, v) => [cyl(u + 2.5, v + 2.5, 2.5, 0, 5, 'red'), box(u + 5, v + 2, 1, 1, 1, 3, 'red', { shine: false })];
const plantPot = (u, v) => [cyl(u + 4, v + 4, 3, 0, 4, 'pot'), ball(u + 4, v + 4, 9, 4.5, 'plant', { leafy: true })];
const books = (u, v) => [
  box(u, v, 12, 8, 0, 2, 'red', { shine: false }),
  box(u + 1, v, 10, 7, 2, 2, 'blue', { shine: false }),
  box(u, v + 1, 11, 6, 4, 2, 'yellow', { shine: false }),
];
const lamp = (u, v) => [
  box(u, v + 6, 8, 4, 0, 1, 'steel', { shine: false }),
  box(u + 1, v + 7, 1, 2, 1, 10, 'steel', { shine: false }),
  box(u + 1, v + 6, 8, 4, 10, 3, 'light', { shine: false }),
];

export const SURFACE = {
  monitor: { size: [0, 0], item: [20, 10], parts: () => monitor(0, 20) },
  monitor_second: { size: [0, 0], item: [18, 10], parts: () => monitor(0, 18, { h: 11 }) },
  laptop: { size: [0, 0], item: [20, 14], parts: () => laptop(0, 0) },
  keyboard: { size: [0, 0], item: [16, 5], parts: () => keyboard(0, 0) },
  mouse: { size: [0, 0], item: [3, 4], parts: () => mouse(0, 0) },
  mug: { size: [0, 0], item: [6, 5], parts: () => mug(0, 0) },
  desk_lamp: { size: [0, 0], item: [10, 10], parts: () => lamp(0, 0) },
  desk_plant: { size: [0, 0], item: [8, 8], parts: () => plantPot(0, 0) },
  books: { size: [0, 0], item: [12, 8], parts: () => books(0, 0) },
  setup_dev: { size: [0, 0], item: [44, 18], parts: () => [...monitor(10, 24), ...keyboard(12, 12, 18), ...mouse(34, 12), ...mug(2, 10)] },
  setup_dual: {
    size: [0, 0],
    item: [48, 18],
    parts: () => [...monitor(2, 22), ...monitor(25, 21), ...keyboard(15, 12, 18), ...mouse(37, 12)],
  },
  setup_gaming: {
    size: [0, 0],
    item: [46, 18],
    parts: () => [
      ...monitor(8, 30, { h: 13, glow: 'pink' }),
      ...keyboard(12, 12, 20),
      box(13, 13, 18, 3, 1, 0.0 + 1, 'glow', { shine: false }),
      ...mouse(36, 12),
      box(2, 4, 5, 10, 0, 14, 'screen', { details: [face(3, 3, 3, 1, 'red', 3)] }),
    ],
  },
  setup_designer: {
    size: [0, 0],
    item: [46, 18],
    parts: () => [
      ...monitor(4, 28, { h: 15 }),
      box(34, 10, 10, 7, 0, 1, 'steel', { details: [onTop(35, 11, 8, 5, 'screen', 2)], shine: false }),
      ...keyboard(6, 12, 18),
      ...plantPot(36, 0),
    ],
  },
  setup_music: {
    size: [0, 0],
    item: [46, 18],
    parts: () => [
      ...monitor(12, 22),
      box(2, 6, 6, 6, 0, 10, 'screen', { details: [face(3, 3, 4, 4, 'steel', 3)] }),
      box(38, 6, 6, 6, 0, 10, 'screen', { details: [face(39, 3, 4, 4, 'steel', 3)] }),
      box(8, 12, 30, 6, 0, 1, 'white', { details: [0, 1, 2, 3, 4, 5, 6].map((i) => onTop(10 + i * 4, 12, 2, 3, 'screen', 1)) }),
    ],
  },
  setup_laptop: { size: [0, 0], item: [36, 14], parts: () => [...laptop(6, 0), ...mouse(29, 8), ...mug(0, 8)] },
  setup_minimal: { size: [0, 0], item: [30, 16], parts: () => [...monitor(4, 22), ...keyboard(7, 11, 16)] },
};
