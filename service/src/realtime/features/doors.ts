// Doors between spaces: someone who comes through a door appears beside
// the door that leads back, wherever they stood on an earlier visit. (The
// `gate` notice of stepping onto a door is sent by movement, which watches
// what is underfoot.)
import { isPlainObject } from '@zarn/contract';
import { loadMap } from '../../maps/maps';
import { doorAt } from '../../spaces/gate';
import { findSpace } from '../../spaces/spaces';
import type { Feature, Hub } from '../feature';
import { nearestStandable } from '../pathfinding';
import type { Person } from '../person';
import { deniedFor } from '../roomAccess';

/** Whether the person's feet are on the door prop `gate`, in an area they may be in. */
export function standsAtGate(hub: Hub, person: Person, gate: number): boolean {
  const door = hub.office.triggers.find((t) => t.index === gate && t.kind === 'gate');
  if (!door) return false;
  const { x, y, rule } = person.body;
  const on = x >= door.x && x < door.x + door.w && y >= door.y && y < door.y + door.h;
  return on && !rule.deny.has(hub.world.areaAt(x, y));
}

/** Whether the space `via` has a door that leads into this office. */
function leadsHere(hub: Hub, via: string): boolean {
  const from = findSpace(hub.context.db, via);
  if (!from) return false;
  const map = loadMap(hub.context.db, from.id);
  const props = isPlainObject(map) ? map['props'] : null;
  return Array.isArray(props) && props.some((_, i) => doorAt(map, i)?.target === hub.space.slug);
}

export const doors: Feature = {
  name: 'doors',
  arrive: (hub, via, who) => {
    const { office } = hub;
    const gate = office.triggers.find((t) => t.kind === 'gate' && t.prop.space === via);
    if (!gate || !leadsHere(hub, via)) return null;
    // Area -1: the spot's own area counts, so nobody arrives inside a room closed to them.
    const rule = { deny: new Set(deniedFor(hub, who)), area: -1 };
    const spot = nearestStandable(hub.world, gate.x + gate.w / 2, gate.y + gate.h + 8, 48, rule);
    return spot && !office.triggerAt(spot.x, spot.y) ? spot : null;
  },
};
