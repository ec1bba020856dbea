// Part pictures are drawn in three key ramps of five shades; recolouring
// swaps each key shade for the shade of the same rank in the target ramp.
import type { Ramp } from './look';
import type { Rgb } from './paint';

export const KEY_RAMPS: Readonly<Record<Ramp, readonly number[]>> = {
  primary: [0x3c0000, 0x6e0000, 0xa00000, 0xd20000, 0xfa0000],
  secondary: [0x003c00, 0x006e00, 0x00a000, 0x00d200, 0x00fa00],
  skin: [0x00003c, 0x00006e, 0x0000a0, 0x0000d2, 0x0000fa],
};

export type RecolourMap = Readonly<Partial<Record<Ramp, readonly Rgb[]>>>;

/** Key colour -> replacement, for every mapped ramp (a target with fewer shades repeats its last). */
export function recolourTable(map: RecolourMap): Map<number, Rgb> {
  const table = new Map<number, Rgb>();
  for (const [ramp, target] of Object.entries(map) as [Ramp, readonly Rgb[]][]) {
    const last = target[target.length - 1];
    if (last === undefined) continue;
    KEY_RAMPS[ramp].forEach((key, rank) => table.set(key, target[rank] ?? last));
  }
  return table;
}
