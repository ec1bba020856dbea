// How far each door stands open: open for someone near it, or for a room
// that is unlocked and empty; shut for a room the member may not enter.
import type { DoorRun } from '@zarn/world';

/** Someone within this distance of a door's centre opens it. */
export const DOOR_REACH = 30;

export interface DoorPeople {
  /** Feet of everybody shown, with their ids. */
  readonly people: readonly { id: number; x: number; y: number }[];
  /** The room each person stands in (-1 for none). */
  roomOf(id: number): number;
  /** For a locked private office: whether this person owns it; everybody counts elsewhere. */
  counts(room: number, id: number): boolean;
  readonly locked: ReadonlySet<number>;
  readonly deny: ReadonlySet<number>;
}

export function doorTarget(door: DoorRun, w: DoorPeople): number {
  if (w.deny.has(door.room)) return 0;
  const [x, y, dw, dh] = door.rect;
  const cx = x + dw / 2;
  const cy = y + dh / 2;
  const locked = w.locked.has(door.room);
  let inside = false;
  for (const p of w.people) {
    if (Math.hypot(p.x - cx, p.y - cy) <= DOOR_REACH && (!locked || w.counts(door.room, p.id))) return 1;
    if (w.roomOf(p.id) === door.room) inside = true;
  }
  return !locked && !inside ? 1 : 0;
}

/** Eases openness toward its target; returns the new value. */
export function easeDoor(open: number, target: number, dtSeconds: number): number {
  const next = open + (target - open) * (1 - Math.exp(-dtSeconds / 0.12));
  return Math.abs(next - target) < 0.002 ? target : next;
}
