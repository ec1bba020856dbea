import { describe, expect, it } from 'vitest';
import { LowCover, orderByDepth, personDepth } from './depth';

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

describe('handing depth keys to the renderer', () => {
  // A layer as the renderer keeps it: children in drawing order, re-sorted
  // by key only when a key changes.
  const layer = (keys: number[]) => {
    const children = keys.map((zIndex, i) => ({ name: `c${i}`, zIndex }));
    const child = (i: number) => {
      const found = children[i];
      if (!found) throw new Error(`no child ${i}`);
      return found;
    };
    return { children, child, sortDirty: false };
  };
  const drawn = (l: ReturnType<typeof layer>) =>
    [...l.children]
      .sort((a, b) => a.zIndex - b.zIndex)
      .map((c) => c.name)
      .join(' ');

  it.each([
    // what, keys as handed over last, new keys by index, handed over, drawing order after
    ['people walking without passing anyone', [10, 20, 30], { 0: 11, 2: 29 }, false, 'c0 c1 c2'],
    ['one walks past another', [10, 20, 30], { 0: 25 }, true, 'c1 c0 c2'],
    ['two swap places', [10, 20, 30], { 1: 35, 2: 15 }, true, 'c0 c2 c1'],
    ['equal keys keep their order', [10, 20, 30], { 0: 20 }, false, 'c0 c1 c2'],
  ] as const)('%s', (_what, keys, changes, handed, order) => {
    const l = layer([...keys]);
    const pending = new Map(Object.entries(changes).map(([i, key]) => [l.child(Number(i)), key]));
    expect(orderByDepth(l, pending)).toBe(handed);
    expect(drawn(l)).toBe(order);
    // Keys not handed over stay pending, so a later change that reorders still sees them.
    expect(pending.size).toBe(handed ? 0 : Object.keys(changes).length);
  });

  it('keeps the small changes and hands them over with the one that reorders', () => {
    const l = layer([10, 20, 30]);
    const [a, b] = [l.child(0), l.child(1)];
    const pending = new Map([[a, 18]]);
    expect(orderByDepth(l, pending)).toBe(false);
    pending.set(b, 15);
    expect(orderByDepth(l, pending)).toBe(true);
    expect([a.zIndex, b.zIndex]).toEqual([18, 15]);
    expect(drawn(l)).toBe('c1 c0 c2');
  });

  it('hands everything over when the renderer re-sorts anyway (a child was added)', () => {
    const l = { ...layer([10, 20, 0]), sortDirty: true };
    const added = l.child(2);
    expect(orderByDepth(l, new Map([[added, 40]]))).toBe(true);
    expect(drawn(l)).toBe('c0 c1 c2');
  });
});
