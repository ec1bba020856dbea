import type { DoorRun } from '@zarn/world';
import { describe, expect, it } from 'vitest';
import { doorTarget, easeDoor, type DoorPeople } from './doorState';

// A meeting room (index 0) whose door is one cell at x 64..80, y 96..112.
const door: DoorRun = { axis: 'h', rect: [64, 96, 16, 16], room: 0, open: 1 };

function people(list: [number, number, number, number][], extra: Partial<DoorPeople> = {}): DoorPeople {
  return {
    people: list.map(([id, x, y]) => ({ id, x, y })),
    roomOf: (id) => list.find((p) => p[0] === id)?.[3] ?? -1,
    counts: () => true,
    locked: new Set(),
    deny: new Set(),
    ...extra,
  };
}

describe('doorTarget', () => {
  it.each([
    ['an empty unlocked room stands open', [], {}, 1],
    ['a room with people inside closes its doors', [[1, 40, 40, 0]], {}, 0],
    [
      'until someone comes within 30 px',
      [
        [1, 40, 40, 0],
        [2, 72, 130, -1],
      ],
      {},
      1,
    ],
    [
      '31 px away is not near',
      [
        [1, 40, 40, 0],
        [2, 72, 104 + 31, -1],
      ],
      {},
      0,
    ],
    ['a locked empty room stays shut', [], { locked: new Set([0]) }, 0],
    [
      'a locked room opens for an owner nearby',
      [[2, 72, 110, -1]],
      { locked: new Set([0]), counts: (_r: number, id: number) => id === 2 },
      1,
    ],
    ['but not for somebody else', [[3, 72, 110, -1]], { locked: new Set([0]), counts: (_r: number, id: number) => id === 2 }, 0],
    ['a denied room is shut even for someone next to it', [[2, 72, 104, -1]], { deny: new Set([0]) }, 0],
  ] as const)('%s', (_what, list, extra, expected) => {
    expect(
      doorTarget(
        door,
        people(
          list.map((p) => [...p]),
          extra,
        ),
      ),
    ).toBe(expected);
  });

  it('eases toward the target and snaps at the end', () => {
    let open = 1;
    let steps = 0;
    while (open !== 0 && steps < 200) {
      open = easeDoor(open, 0, 1 / 60);
      steps += 1;
    }
    expect(open).toBe(0);
    expect(steps).toBeGreaterThan(20);
    expect(steps).toBeLessThan(100);
  });
});
