// Doors between spaces: someone who comes through a door appears beside
// the door that leads back, wherever they stood on an earlier visit. (The
// `gate` notice of stepping onto a door is sent by movement, which watches
// what is underfoot.)
import type { Feature, Hub } from '../feature';
import { nearestStandable } from '../pathfinding';
import type { Person } from '../person';

/** Whether the person's feet are on the door prop `gate`, in an area they may be in. */
export function standsAtGate(hub: Hub, person: Person, gate: number): boolean {
  const door = hub.office.triggers.find((t) => t.index === gate && t.kind === 'gate');
  if (!door) return false;
  const { x, y, rule } = person.body;
  const on = x >= door.x && x < door.x + door.w && y >= door.y && y < door.y + door.h;
  return on && !rule.deny.has(hub.world.areaAt(x, y));
}

export const doors: Feature = {
  name: 'doors',
  arrive: (hub, via) => {
    const { office } = hub;
    const gate = office.triggers.find((t) => t.kind === 'gate' && t.prop.space === via);
    if (!gate) return null;
    const spot = nearestStandable(hub.world, gate.x + gate.w / 2, gate.y + gate.h + 8, 48);
    return spot && !office.triggerAt(spot.x, spot.y) ? spot : null;
  },
};
