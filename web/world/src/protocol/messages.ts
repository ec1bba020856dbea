// Realtime messages: the shapes are the contract's (@zarn/contract); this
// module adds the flags-byte helpers that movement and the service use at
// run time.
import type { Facing, Step } from '@zarn/contract';

export type * from '@zarn/contract';

/** Packs the flags byte of a world update. */
export function packMoveBits(facing: number, dx: number, dy: number, running: boolean): number {
  return (facing & 3) | (((dx + 1) & 3) << 2) | (((dy + 1) & 3) << 4) | (running ? 64 : 0);
}

export function unpackMoveBits(bits: number): { facing: Facing; dx: Step; dy: Step; running: boolean } {
  const sx = ((bits >> 2) & 3) - 1;
  const sy = ((bits >> 4) & 3) - 1;
  return {
    facing: (bits & 3) as Facing,
    // 3 in a direction field is not a valid value; treat it as no motion.
    dx: (sx > 1 ? 0 : sx) as Step,
    dy: (sy > 1 ? 0 : sy) as Step,
    running: (bits & 64) !== 0,
  };
}
