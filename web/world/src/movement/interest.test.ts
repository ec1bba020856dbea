import { describe, expect, it } from 'vitest';
import { createEntity } from './entity';
import { InterestReport, interestRadius } from './interest';
import { personAt } from './picking';

describe('interest radius', () => {
  it.each([
    [1280, 720, 2, 4],
    [1280, 720, 1, 6],
    [3840, 2160, 1, 8],
    [0, 0, 2, 1],
    [256, 100, 1, 2],
    [257, 100, 1, 3],
  ])('%i × %i at scale %d spans %i cells', (w, h, scale, n) => {
    expect(interestRadius(w, h, scale)).toBe(n);
  });

  it('is sent when it changes, and again after a reset', () => {
    const sent: number[] = [];
    const report = new InterestReport((n) => sent.push(n));
    report.update(1280, 720, 2);
    report.update(1280, 720, 2);
    report.update(1280, 720, 1);
    report.reset();
    report.update(1280, 720, 1);
    expect(sent).toEqual([4, 6, 6]);
  });
});

describe('personAt', () => {
  const a = Object.assign(createEntity(1, 100, 100, 0), { x: 100, y: 100 });
  const b = Object.assign(createEntity(2, 106, 104, 0), { x: 106, y: 104 });
  it.each([
    ["on a person's head", 100, 76, 1],
    ['just above the head', 100, 73.9, 0],
    ['just below the feet', 100, 103, 1],
    ['8 px to the side', 108, 90, 2],
    ['beside both, nearer the second', 104, 95, 2],
    ['beside both, nearer the first', 102, 88, 1],
  ])('%s', (_name, x, y, id) => {
    expect(personAt([a, b], x, y)).toBe(id);
  });

  it('skips people that are not drawn', () => {
    expect(personAt([a, b], 102, 88, (e) => e.id !== 1)).toBe(2);
  });
});
