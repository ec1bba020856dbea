// The fixed hash of cell coordinates behind every random choice of the map
// painter. Products and sums are IEEE doubles reduced to 32 bits afterwards, so
// a product above 2^53 loses its lowest bits first: that is part of the look
// and must not be "fixed" with Math.imul.

/** Cell hash: an unsigned 32-bit value. */
export function cellHash(x: number, y: number): number {
  let n = (x * 374761393 + y * 668265263) | 0;
  n = ((n ^ (n >>> 13)) * 1274126177) | 0;
  return (n ^ (n >>> 16)) >>> 0;
}

/** Noise in [0, 1) for a cell and a channel k. */
export function cellNoise(x: number, y: number, k: number): number {
  const r = (x * 374761393 + y * 668265263 + k * 2246822519) | 0;
  const p = (r ^ (r >>> 13)) * 1274126177;
  const mixed = (p | 0) ^ ((p >>> 0) >>> 16);
  return ((mixed >>> 0) % 10000) / 10000;
}
