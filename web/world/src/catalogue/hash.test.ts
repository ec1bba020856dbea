import { describe, expect, it } from 'vitest';
import { cellHash, cellNoise } from './hash';

// An independent reading of the rule: exact products in BigInt, rounded to the
// nearest double the way an IEEE multiplication rounds, then cut to 32 bits.
const M32 = 2n ** 32n;
const dbl = (v: bigint): bigint => BigInt(Number(v));
const u32 = (v: bigint): bigint => ((v % M32) + M32) % M32;
const s32 = (v: bigint): bigint => {
  const u = u32(v);
  return u >= 2n ** 31n ? u - M32 : u;
};
const sum = (...terms: bigint[]): bigint => terms.map(dbl).reduce((a, b) => dbl(a + b));

function refHash(x: number, y: number): number {
  let n = s32(sum(BigInt(x) * 374761393n, BigInt(y) * 668265263n));
  n = s32(dbl((n ^ (u32(n) >> 13n)) * 1274126177n));
  return Number(u32(n ^ (u32(n) >> 16n)));
}

function refNoise(x: number, y: number, k: number): number {
  const r = s32(sum(BigInt(x) * 374761393n, BigInt(y) * 668265263n, BigInt(k) * 2246822519n));
  const p = dbl((r ^ (u32(r) >> 13n)) * 1274126177n);
  const mixed = s32(p) ^ (u32(p) >> 16n);
  return Number(u32(mixed) % 10000n) / 10000;
}

const POINTS: [number, number, number][] = [
  [0, 0, 0],
  [1, 0, 1],
  [0, 1, 2],
  [3, 7, 4],
  [17, 5, 10],
  [40, 31, 60],
  [255, 511, 50],
  [-3, 12, 21],
  [1023, 1023, 1],
];

describe('cell hash and noise', () => {
  it.each(POINTS)('H(%i, %i) and N(., ., %i) follow the double-then-reduce rule', (x, y, k) => {
    expect(cellHash(x, y)).toBe(refHash(x, y));
    expect(cellNoise(x, y, k)).toBe(refNoise(x, y, k));
  });

  it.each([
    // Products of these reach past 2^53, so a 32-bit multiply gives another answer.
    [3, 7],
    [40, 31],
    [1023, 1023],
  ])('H(%i, %i) differs from an exact 32-bit multiply', (x, y) => {
    let n = Math.imul(x, 374761393) + Math.imul(y, 668265263);
    n = Math.imul(n ^ (n >>> 13), 1274126177);
    const exact = (n ^ (n >>> 16)) >>> 0;
    expect(cellHash(x, y)).not.toBe(exact);
  });

  it.each([
    ['H(1, 0)', cellHash(1, 0), 2182377940],
    ['H(0, 1)', cellHash(0, 1), 3299714093],
    ['H(5, 9)', cellHash(5, 9), 2457582075],
    ['N(1, 2, 3)', cellNoise(1, 2, 3), 0.1495],
    ['N(7, 4, 60)', cellNoise(7, 4, 60), 0.9486],
    ['N(12, 3, 1)', cellNoise(12, 3, 1), 0.563],
  ])('%s keeps its value, so painted maps keep their look', (_name, got, want) => {
    expect(got).toBe(want);
  });
});
