// Who counts as near: the distance to come near, the longer one to leave, the storey.
import { describe, expect, it } from 'vitest';
import { FAR_PX, NEAR_PX, nearChanges, peopleNear } from './proximity';

const ME = [100, 100] as const;
const at = (dx: number, dy = 0) => [ME[0] + dx, ME[1] + dy] as const;

describe('people near the member', () => {
  it.each([
    ['comes near at the near distance', [], at(NEAR_PX), true],
    ['is not near just beyond it', [], at(NEAR_PX + 1), false],
    ['comes near diagonally within it', [], at(60, 60), true],
    ['stays near between the two distances once near', [7], at(NEAR_PX + 20), true],
    ['stays near up to the far distance', [7], at(0, FAR_PX), true],
    ['leaves beyond the far distance', [7], at(FAR_PX + 1), false],
  ] as const)('someone %s', (_what, before, where, near) => {
    expect(peopleNear(before, ME, new Map([[7, where]]))).toEqual(near ? [7] : []);
  });

  it('leaves out people on another storey and lists ids in ascending order', () => {
    const others = new Map<number, readonly [number, number]>([
      [9, at(10)],
      [3, at(-10)],
      [5, [ME[0], 900]],
    ]);
    expect(peopleNear([], ME, others, (y) => y < 500)).toEqual([3, 9]);
  });

  it('tells who came and who left', () => {
    expect(nearChanges([1, 2, 3], [2, 4])).toEqual({ came: [4], left: [1, 3] });
    expect(nearChanges([2], [2])).toEqual({ came: [], left: [] });
  });
});
