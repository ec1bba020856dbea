// Building parts placed as props: stairs, stage, doors and the plain wall block.
import { box, face, onTop } from './parts.mjs';

export const ARCHITECTURE = {
  stairs: {
    size: [2, 2],
    parts: () =>
      [0, 1, 2, 3, 4, 5, 6, 7]
        .map((i) =>
          box(0, 56 - (i + 1) * 7, 64, 7, 0, (i + 1) * 4, 'stone', {
            details: [onTop(0, 56 - (i + 1) * 7, 64, 1, 'stone', 4)],
            shine: false,
          }),
        )
        .concat([box(0, 0, 64, 8, 0, 32, 'stone', { shine: false })]),
  },
  stage: {
    size: [2, 2],
    parts: () => [
      box(0, 2, 64, 60, 0, 8, 'woodDark', { details: [face(0, 1, 64, 1, 'woodDark', 0), onTop(0, 2, 64, 2, 'light', 3)] }),
      box(8, 14, 2, 2, 8, 22, 'steel', { shine: false }),
      box(6, 12, 6, 4, 30, 3, 'screen'),
      box(48, 10, 12, 10, 8, 18, 'screen', { details: [face(50, 3, 8, 8, 'steel', 2), face(52, 13, 4, 3, 'steel', 3)] }),
    ],
  },
  door_double_open: {
    size: [2, 1],
    parts: () => [
      box(0, 0, 4, 8, 0, 50, 'trim'),
      box(60, 0, 4, 8, 0, 50, 'trim'),
      box(0, 0, 64, 8, 50, 6, 'trim'),
      box(4, 6, 3, 20, 0, 48, 'wood', { details: [] }),
      box(57, 6, 3, 20, 0, 48, 'wood', { details: [] }),
      box(4, 0, 56, 8, 0, 1, 'stone', { shine: false }),
    ],
  },
  wall: {
    size: [1, 1],
    parts: () => [
      box(0, 0, 32, 32, 0, 56, 'wall', { details: [face(0, 0, 32, 8, 'trim', 2), face(0, 8, 32, 1, 'trim', 0)] }),
      box(0, 0, 32, 32, 56, 2, 'wall', { topTone: 3 }),
    ],
  },
};
