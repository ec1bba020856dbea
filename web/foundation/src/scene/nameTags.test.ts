import { describe, expect, it } from 'vitest';
import { clusters, cutToFit, plateParts, spreadTags, tidyName, type SpreadTag } from './nameTags';

// Every cluster 10 px wide, so the room says how many fit.
const width = (s: string): number => clusters(s).length * 10;

describe('cutToFit', () => {
  it.each([
    // name, room, expected
    ['Ann', 100, 'Ann'],
    ['Alexandra Konstantinopolskaya', 60, 'Alexa…'],
    ['Thumbs 👍🏽 up', 80, 'Thumbs …'],
    ['Ann 👍🏽 Lee', 60, 'Ann 👍🏽…'],
    ['👨‍👩‍👧‍👦 family', 30, '👨‍👩‍👧‍👦 …'],
    ['👍🏽👍🏽👍🏽', 25, '👍🏽…'],
    ['Ann', 5, '…'],
  ])('%j in %i px becomes %j', (name, room, expected) => {
    const cut = cutToFit(name, room, width);
    expect(cut).toBe(expected);
    expect(width(cut)).toBeLessThanOrEqual(Math.max(room, 10));
  });

  it('never leaves a skin-tone modifier without its emoji', () => {
    for (let room = 10; room <= 80; room += 10) {
      const cut = cutToFit('👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽', room, width);
      expect(cut.replace(/…$/u, '')).toMatch(/^(👍🏽)*$/u);
    }
  });

  it.each([
    ['  Ann \n\t Lee  ', 'Ann Lee'],
    ['   ', '…'],
    ['', '…'],
  ])('tidies %j to %j', (name, expected) => {
    expect(tidyName(name)).toBe(expected);
  });
});

describe('plateParts', () => {
  it.each([
    [{ activity: false, inConversation: false, sharing: false, handWidth: 0 }, 200, { left: 18, right: 10, room: 172 }],
    [{ activity: true, inConversation: true, sharing: true, handWidth: 15 }, 200, { left: 25, right: 53, room: 122 }],
    [{ activity: true, inConversation: true, sharing: true, handWidth: 15 }, 80, { left: 25, right: 53, room: 16 }],
  ])('%j within %i', (marks, limit, expected) => {
    expect(plateParts(marks, limit)).toEqual(expected);
  });
});

describe('spreadTags', () => {
  const tag = (id: number, x: number, base: number, width = 60): SpreadTag => ({ id, x, base, width, lift: 0 });

  it('lifts the upper of two people standing together 30 px above the lower one', () => {
    const lower = tag(1, 100, 200);
    const upper = tag(2, 104, 190);
    expect(spreadTags([upper, lower])).toBe(true);
    expect(lower.lift).toBe(0);
    expect(upper.base - upper.lift).toBe(200 - 30);
    // Nothing changes on the next frame.
    expect(spreadTags([upper, lower])).toBe(false);
  });

  it('leaves tags that do not overlap where they are', () => {
    const tags = [tag(1, 100, 200), tag(2, 300, 195), tag(3, 100, 100)];
    expect(spreadTags(tags)).toBe(false);
    expect(tags.map((t) => t.lift)).toEqual([0, 0, 0]);
  });

  it('stacks a crowd and breaks ties by id', () => {
    const tags = [tag(3, 100, 200), tag(1, 100, 200), tag(2, 100, 200)];
    spreadTags(tags);
    expect(tags.map((t) => [t.id, t.lift])).toEqual([
      [3, 60],
      [1, 0],
      [2, 30],
    ]);
  });

  it('lifts no tag when 41 are shown, and puts lifted ones back', () => {
    const few = [tag(1, 100, 200), tag(2, 100, 195)];
    spreadTags(few);
    expect(few[1]?.lift).toBe(25);
    const many = [...few, ...Array.from({ length: 39 }, (_, i) => tag(10 + i, 100, 190 - i))];
    expect(many.length).toBe(41);
    expect(spreadTags(many)).toBe(true);
    expect(many.every((t) => t.lift === 0)).toBe(true);
    const forty = many.slice(0, 40);
    spreadTags(forty);
    expect(forty.some((t) => t.lift > 0)).toBe(true);
  });
});
