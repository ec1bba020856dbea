import { describe, expect, it } from 'vitest';
import { LowCover, personDepth } from './depth';

// A desk whose picture spans y 32..64 with its depth key at its front edge
// (y 60); a chair whose seat key is 90 and whose foreground (the backrest
// in front of a seated person) has key 95; a rug (low) at y 100..132.
const DESK_KEY = 60;
const CHAIR_KEY = 90;
const CHAIR_FOREGROUND_KEY = 95;

describe('depth keys', () => {
  const cover = new LowCover(10, 10);
  cover.cover(0, 100, 64, 32, 131);

  it.each([
    // what, foot, seat, compare with, in front
    ['a person whose feet are above the desk front stands behind it', [20, 50], null, DESK_KEY, false],
    ['a person whose feet are below the desk front stands in front of it', [20, 70], null, DESK_KEY, true],
    ['a seated person is drawn in front of the desk', [20, 58], { depth: CHAIR_KEY, couch: false }, DESK_KEY, true],
    ['a seated person is behind the chair foreground', [20, 58], { depth: CHAIR_KEY, couch: false }, CHAIR_FOREGROUND_KEY, false],
    ['a person on a rug is in front of the rug', [20, 110], null, 131, true],
    ['next to a couch seat the larger key wins', [20, 10], { depth: 120, couch: true }, 119, true],
  ] as const)('%s', (_what, [x, y], seat, other, inFront) => {
    expect(personDepth(x, y, cover, seat) > other).toBe(inFront);
  });

  it('raises a standing person on low cover to just above its key', () => {
    expect(personDepth(20, 110, cover, null)).toBe(131.25);
    expect(personDepth(200, 110, cover, null)).toBe(110);
    expect(personDepth(20, 140, cover, null)).toBe(140);
  });

  it('keeps the largest key where low pieces overlap and ignores cells outside', () => {
    const c = new LowCover(4, 4);
    c.cover(0, 0, 32, 32, 40);
    c.cover(16, 16, 100, 100, 20);
    expect([c.at(8, 8), c.at(24, 24), c.at(56, 56), c.at(-1, 0), c.at(100, 100)]).toEqual([40, 40, 20, -Infinity, -Infinity]);
  });
});
