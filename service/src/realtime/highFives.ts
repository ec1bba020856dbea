// Waves and the high five when two people wave at each other: who waved at
// whom and when, the high five in progress, and ending it early.
import type { Facing, HighFiveParticipant, ServerMessage } from '@zarn/contract';
import type { Hub } from './feature';
import { perPerson } from './featureState';
import type { Person } from './person';

// Two people this close who wave at each other high-five.
const HIGH_FIVE_REACH = 48;
const HIGH_FIVE_MS = 2400;
// Where each steps to: this far either side of the midpoint.
const HIGH_FIVE_GAP = 6;

export const gestures = perPerson(() => ({
  // Person id → when this person last waved at them.
  wavedAt: new Map<number, number>(),
  // When this person last played the wave emote.
  waveEmoteAt: -Infinity,
  // A high five in progress: with whom, and until when.
  partner: 0,
  until: -Infinity,
}));

/** Sends to the people whose page shows this person (and to them). */
export function toViewers(hub: Hub, person: Person, msg: ServerMessage, withSelf: boolean): void {
  const text = JSON.stringify(msg);
  for (const p of hub.people.values()) {
    if (p === person ? withSelf : p.known.has(person.id)) p.link.send(text);
  }
}

function facingTowards(dx: number, dy: number): Facing {
  if (Math.abs(dx) >= Math.abs(dy)) return dx > 0 ? 2 : 1;
  return dy > 0 ? 0 : 3;
}

export const inHighFive = (hub: Hub, p: Person, now: number): boolean => now < gestures(hub, p).until;

export function canHighFive(hub: Hub, a: Person, b: Person, now: number): boolean {
  if (a === b || !a.visible || !b.visible || inHighFive(hub, a, now) || inHighFive(hub, b, now)) return false;
  if (a.body.moving || b.body.moving) return false;
  if (hub.world.storeyOfY(a.body.y) !== hub.world.storeyOfY(b.body.y)) return false;
  return Math.hypot(a.body.x - b.body.x, a.body.y - b.body.y) <= HIGH_FIVE_REACH;
}

export function highFive(hub: Hub, a: Person, b: Person, now: number): void {
  const ax = a.body.x;
  const ay = a.body.y;
  const bx = b.body.x;
  const by = b.body.y;
  const len = Math.hypot(bx - ax, by - ay);
  const ux = len < 1 ? 1 : (bx - ax) / len;
  const uy = len < 1 ? 0 : (by - ay) / len;
  const mx = (ax + bx) / 2;
  const my = (ay + by) / 2;
  const part = (p: Person, side: number, dir: Facing): HighFiveParticipant => {
    const r: HighFiveParticipant = {
      id: p.id,
      x: hub.px(p.body.x),
      y: hub.px(p.body.y),
      tx: hub.px(mx + side * ux * HIGH_FIVE_GAP),
      ty: hub.px(my + side * uy * HIGH_FIVE_GAP),
      dir,
    };
    if (p.identity.avatar.co !== undefined) r.co = p.identity.avatar.co;
    return r;
  };
  const dirA = facingTowards(ux, uy);
  const dirB = facingTowards(-ux, -uy);
  const msg: ServerMessage = { t: 'hf', a: part(a, -1, dirA), b: part(b, 1, dirB), fx: hub.px(mx), fy: hub.px(my - 14) };
  const ga = gestures(hub, a);
  const gb = gestures(hub, b);
  ga.partner = b.id;
  gb.partner = a.id;
  ga.until = now + HIGH_FIVE_MS;
  gb.until = now + HIGH_FIVE_MS;
  ga.waveEmoteAt = -Infinity;
  gb.waveEmoteAt = -Infinity;
  ga.wavedAt.delete(b.id);
  gb.wavedAt.delete(a.id);
  // Everybody whose page shows both of them, and the two themselves.
  const text = JSON.stringify(msg);
  for (const p of hub.people.values()) {
    const sees = (q: Person) => p === q || p.known.has(q.id);
    if (sees(a) && sees(b)) p.link.send(text);
  }
}

/** Ends a running high five of this person (they left, teleported, turned invisible). */
export function cancelHighFives(hub: Hub, person: Person): void {
  const now = hub.now();
  if (!inHighFive(hub, person, now)) return;
  const own = gestures(hub, person);
  const partner = hub.people.get(own.partner);
  own.until = -Infinity;
  toViewers(hub, person, { t: 'hfc', a: person.id }, true);
  if (partner && inHighFive(hub, partner, now) && gestures(hub, partner).partner === person.id) {
    gestures(hub, partner).until = -Infinity;
    toViewers(hub, partner, { t: 'hfc', a: partner.id }, true);
  }
}
