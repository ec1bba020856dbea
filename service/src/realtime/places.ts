// Where a person is put rather than walks: home (the assigned desk, the own
// office, else the entrance) and the far side of stairs and portals.
import { CELL, footprintRect } from '@zarn/world';
import type { Hub } from './feature';
import type { Trigger } from './officeMap';
import { nearestStandable } from './pathfinding';
import type { Person } from './person';

export type HomeKind = 'desk' | 'office' | 'spawn';

export function homeOf(hub: Hub, person: Person): { k: HomeKind; x: number; y: number } {
  const { world, office } = hub;
  const rule = person.body.rule;
  const desk = office.record.props.find((p) => p.t === 'desk' && p.assign === person.id);
  if (desk) {
    // In front of the desk, where its chair is.
    const [x, y, w, h] = footprintRect(desk, world.tables);
    const spot = nearestStandable(world, x + w / 2, y + h + 6, 32, rule);
    if (spot) return { k: 'desk', ...spot };
  }
  const own = office.record.areas.find(
    (a) => a.kind === 'room' && a.access?.mode === 'office' && (a.access.users ?? []).includes(person.id),
  );
  if (own) {
    const spot = nearestStandable(world, (own.x + own.w / 2) * CELL, (own.y + own.h / 2) * CELL, Math.max(own.w, own.h) * CELL, rule);
    if (spot) return { k: 'office', ...spot };
  }
  const { spawn } = office.record;
  const spot = nearestStandable(world, spawn.x * CELL + CELL / 2, spawn.y * CELL + CELL / 2, 96) ?? {
    x: spawn.x * CELL + CELL / 2,
    y: spawn.y * CELL + CELL / 2,
  };
  return { k: 'spawn', ...spot };
}

/** Where stepping onto a portal or stairs takes the person, or null (nowhere they may stand). */
export function farSideOf(hub: Hub, person: Person, trigger: Trigger): { x: number; y: number } | null {
  const { world, office } = hub;
  const prop = trigger.prop;
  if (trigger.kind === 'portal') {
    if (!prop.to) return null;
    return nearestStandable(world, prop.to.x * CELL + CELL / 2, prop.to.y * CELL + CELL / 2, 24, person.body.rule);
  }
  if (trigger.kind !== 'stairs') return null;
  const from = world.storeyOfY(person.body.y);
  const to = prop.level;
  if (to === undefined || !Number.isInteger(to) || to === from || to < 0 || to >= (office.record.floors?.length ?? 0)) return null;
  const arrival = office.arrivalStairs(from, to);
  if (!arrival) return null;
  const landing = office.stairsLanding(arrival);
  // Stairs arriving in a room one may not enter lead nowhere.
  return nearestStandable(world, landing.x, landing.y, 16, person.body.rule);
}
