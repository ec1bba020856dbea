// Doors between spaces: someone who comes through a door appears beside
// the door that leads back, wherever they stood on an earlier visit. (The
// `gate` notice of stepping onto a door is sent by movement, which watches
// what is underfoot.)
import type { Feature } from '../feature';
import { nearestStandable } from '../pathfinding';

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
