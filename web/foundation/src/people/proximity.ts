// Who is near the member, for the announcements a screen reader reads. A
// person comes near within NEAR_PX on the member's storey and stays near
// until farther than FAR_PX, so someone pacing at the edge is not announced
// over and over.
export const NEAR_PX = 96;
export const FAR_PX = 128;
export const NEAR_CHECK_MS = 500;

type Point = readonly [number, number];

/** The ids near `me` now, ascending; `before` are the ones near at the last check. */
export function peopleNear(
  before: readonly number[],
  me: Point,
  others: ReadonlyMap<number, Point>,
  sameStorey: (y: number) => boolean = () => true,
): number[] {
  const near: number[] = [];
  for (const [id, [x, y]] of others) {
    const limit = before.includes(id) ? FAR_PX : NEAR_PX;
    if (sameStorey(y) && Math.hypot(x - me[0], y - me[1]) <= limit) near.push(id);
  }
  return near.sort((a, b) => a - b);
}

/** Who came near and who left between two checks. */
export function nearChanges(before: readonly number[], after: readonly number[]): { came: number[]; left: number[] } {
  return { came: after.filter((id) => !before.includes(id)), left: before.filter((id) => !after.includes(id)) };
}

export const sameList = (a: readonly number[], b: readonly number[]): boolean => a.length === b.length && a.every((id, i) => id === b[i]);
