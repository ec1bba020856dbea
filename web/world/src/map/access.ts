// What the member may do near rooms and objects: knock on locked rooms, lock
// the room they are in, use notes, embeds, images and whiteboards.
import { officeOwners } from './areas';
import { distanceToRect, footprintRect } from './props';
import type { AreaRecord, CellPoint, PropKind, PropRecord } from './types';
import type { WorldMap } from './world';

export const KNOCK_REACH = 40;
export const KNOCK_CHECK_MS = 300;
export const INTERACT_REACH = 20;
export const INTERACT_CHECK_MS = 150;

export interface Member {
  id: number;
  admin: boolean;
}

/** The first locked room (map order) the member could knock on from (x, y), or -1. */
export function knockableRoom(
  world: WorldMap,
  x: number,
  y: number,
  currentArea: number,
  locked: ReadonlySet<number>,
  member: Member,
): number {
  if (member.admin) return -1;
  const areas = world.map.areas;
  for (let i = 0; i < areas.length; i++) {
    const a = areas[i];
    if (a?.kind !== 'room' || !locked.has(i) || i === currentArea) continue;
    if (officeOwners(a).includes(member.id)) continue;
    if (distanceToRect(x, y, [a.x * 16, a.y * 16, a.w * 16, a.h * 16]) <= KNOCK_REACH) return i;
  }
  return -1;
}

/** Whether the lock toggle is offered inside `area`: any room except someone else's private office. */
export function canLockRoom(area: AreaRecord | undefined, memberId: number): boolean {
  if (area?.kind !== 'room') return false;
  const owners = officeOwners(area);
  return owners.length === 0 || owners.includes(memberId);
}

const INTERACTIVE: ReadonlySet<PropKind> = new Set<PropKind>(['note', 'embed', 'image', 'whiteboard']);

export interface NearbyObject {
  index: number;
  prop: PropRecord;
  /** The prop's cell, sent with "use". */
  cell: CellPoint;
}

/** The nearest note, embed, image or whiteboard within 20 pixels of (x, y). */
export function nearestInteractive(world: WorldMap, x: number, y: number): NearbyObject | null {
  let best: NearbyObject | null = null;
  let bestD = Infinity;
  const props = world.map.props;
  for (let index = 0; index < props.length; index++) {
    const p = props[index];
    if (!p || !INTERACTIVE.has(p.t)) continue;
    const d = distanceToRect(x, y, footprintRect(p, world.tables));
    if (d <= INTERACT_REACH && d < bestD) {
      bestD = d;
      best = { index, prop: p, cell: { x: p.x, y: p.y } };
    }
  }
  return best;
}

export interface ProximityReports {
  knockable(room: number): void;
  nearby(obj: NearbyObject | null): void;
}

export interface ProximityState {
  world: WorldMap | null;
  x: number;
  y: number;
  area: number;
  locked: ReadonlySet<number>;
  member: Member;
}

/**
 * Runs the knock check every 300 ms and the object check every 150 ms from
 * the frame loop, and reports only changes.
 */
export class ProximityWatch {
  private nextKnock = -Infinity;
  private nextNearby = -Infinity;
  private room = -1;
  private near: NearbyObject | null = null;

  constructor(private readonly reports: ProximityReports) {}

  get nearby(): NearbyObject | null {
    return this.near;
  }

  get knockable(): number {
    return this.room;
  }

  tick(now: number, s: ProximityState): void {
    if (now >= this.nextKnock) {
      this.nextKnock = now + KNOCK_CHECK_MS;
      const room = s.world ? knockableRoom(s.world, s.x, s.y, s.area, s.locked, s.member) : -1;
      if (room !== this.room) {
        this.room = room;
        this.reports.knockable(room);
      }
    }
    if (now >= this.nextNearby) {
      this.nextNearby = now + INTERACT_CHECK_MS;
      const near = s.world ? nearestInteractive(s.world, s.x, s.y) : null;
      if (near?.index !== this.near?.index || near?.prop !== this.near?.prop) {
        this.near = near;
        this.reports.nearby(near);
      }
    }
  }

  /** Forgets what was found (new session or map); the next tick checks at once. */
  reset(): void {
    this.nextKnock = -Infinity;
    this.nextNearby = -Infinity;
    if (this.room !== -1) {
      this.room = -1;
      this.reports.knockable(-1);
    }
    if (this.near) {
      this.near = null;
      this.reports.nearby(null);
    }
  }
}
