import { describe, expect, it } from 'vitest';
import { TokenBucket } from './tokenBucket';

// Takes at the given clock times; true where a token was there.
function takes(bucket: TokenBucket, clock: { now: number }, times: readonly number[]): boolean[] {
  return times.map((t) => {
    clock.now = t;
    return bucket.take();
  });
}

describe('TokenBucket', () => {
  it.each<[what: string, capacity: number, perSecond: number, times: number[], expected: boolean[]]>([
    ['a full bucket gives its burst at once, then nothing', 3, 1, [0, 0, 0, 0], [true, true, true, false]],
    ['time before the first take refills nothing beyond full', 2, 1, [60_000, 60_000, 60_000], [true, true, false]],
    ['one token comes back after 1 / rate seconds', 1, 2, [0, 400, 500], [true, false, true]],
    ['fractions of a token add up across takes', 1, 1, [0, 300, 600, 1000], [true, false, false, true]],
    ['a long pause refills up to the capacity only', 2, 10, [0, 0, 10_000, 10_000, 10_000], [true, true, true, true, false]],
    ['a clock that steps back refills nothing', 1, 1, [5000, 1000, 1500], [true, false, false]],
  ])('%s', (_what, capacity, perSecond, times, expected) => {
    const clock = { now: 0 };
    expect(takes(new TokenBucket(capacity, perSecond, () => clock.now), clock, times)).toEqual(expected);
  });

  it('does not read the clock until the first take', () => {
    let reads = 0;
    const bucket = new TokenBucket(1, 1, () => ++reads);
    expect(reads).toBe(0);
    bucket.take();
    expect(reads).toBe(1);
  });
});
