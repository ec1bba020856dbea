// What people show and do to each other: status, note, hand, activity,
// emotes, waves (and the high five when two people wave at each other),
// lead requests, locating someone.
import type { ClientMessageOf, Facing, HighFiveParticipant, ServerMessage } from '../../../../web/foundation/src/contract/protocol';
import { textLength } from '../../api/body';
import type { SpaceHub } from '../hub';
import { NOTE_MAX, type Person } from '../person';

// Two people this close who wave at each other high-five.
const HIGH_FIVE_REACH = 48;
// The wave emotes must come this close together; a wave card lasts 20 s.
const EMOTE_WINDOW_MS = 3000;
const WAVE_WINDOW_MS = 20_000;
const HIGH_FIVE_MS = 2400;
// Where each steps to: this far either side of the midpoint.
const HIGH_FIVE_GAP = 6;
const WAVE_EMOTE = 1;

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;

/** Sends to the people whose page shows this person (and to them). */
function toViewers(hub: SpaceHub, person: Person, msg: ServerMessage, withSelf: boolean): void {
  const text = JSON.stringify(msg);
  for (const p of hub.people.values()) {
    if (p === person ? withSelf : p.known.has(person.id)) p.link.send(text);
  }
}

export function onStatus(hub: SpaceHub, person: Person, msg: ClientMessageOf<'st'>): void {
  if (msg.v === person.status) return;
  const wasVisible = person.visible;
  const nowVisible = msg.v !== 'invisible';
  person.status = msg.v;
  if (wasVisible && !nowVisible) {
    cancelHighFives(hub, person);
    hub.hide(person);
    person.send({ t: 'p', a: [person.record()] });
  } else if (!wasVisible && nowVisible) {
    hub.unhide(person);
    person.send({ t: 'p', a: [person.record()] });
  } else {
    hub.announce(person);
  }
}

export function onNote(hub: SpaceHub, person: Person, msg: ClientMessageOf<'note'>): void {
  const note = msg.text.trim();
  if (textLength(note) > NOTE_MAX || CONTROL.test(note) || note === person.note) return;
  person.note = note;
  hub.announce(person);
}

export function onHand(hub: SpaceHub, person: Person, msg: ClientMessageOf<'hand'>): void {
  if (msg.b === person.hand) return;
  person.hand = msg.b;
  hub.announce(person);
}

export function onActivity(hub: SpaceHub, person: Person, msg: ClientMessageOf<'activity'>): void {
  if (msg.v === person.app) return;
  person.app = msg.v;
  hub.announce(person);
}

export function onConsent(_hub: SpaceHub, person: Person, msg: ClientMessageOf<'consent'>): void {
  // Kept for the calls this service will offer; nothing else reads it yet.
  person.consent = msg.b;
}

export function onNearby(_hub: SpaceHub, person: Person, msg: ClientMessageOf<'nearby'>): void {
  person.nearby = msg.nearby;
}

function facingTowards(dx: number, dy: number): Facing {
  if (Math.abs(dx) >= Math.abs(dy)) return dx > 0 ? 2 : 1;
  return dy > 0 ? 0 : 3;
}

const inHighFive = (p: Person, now: number): boolean => now < p.highFiveUntil;

function canHighFive(hub: SpaceHub, a: Person, b: Person, now: number): boolean {
  if (a === b || !a.visible || !b.visible || inHighFive(a, now) || inHighFive(b, now)) return false;
  if (a.body.moving || b.body.moving) return false;
  if (hub.world.storeyOfY(a.body.y) !== hub.world.storeyOfY(b.body.y)) return false;
  return Math.hypot(a.body.x - b.body.x, a.body.y - b.body.y) <= HIGH_FIVE_REACH;
}

function highFive(hub: SpaceHub, a: Person, b: Person, now: number): void {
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
  a.highFivePartner = b.id;
  b.highFivePartner = a.id;
  a.highFiveUntil = now + HIGH_FIVE_MS;
  b.highFiveUntil = now + HIGH_FIVE_MS;
  a.waveEmoteAt = -Infinity;
  b.waveEmoteAt = -Infinity;
  a.wavedAt.delete(b.id);
  b.wavedAt.delete(a.id);
  // Everybody whose page shows both of them, and the two themselves.
  const text = JSON.stringify(msg);
  for (const p of hub.people.values()) {
    const sees = (q: Person) => p === q || p.known.has(q.id);
    if (sees(a) && sees(b)) p.link.send(text);
  }
}

/** Ends a running high five of this person (they left, teleported, turned invisible). */
export function cancelHighFives(hub: SpaceHub, person: Person): void {
  const now = hub.now();
  if (!inHighFive(person, now)) return;
  const partner = hub.people.get(person.highFivePartner);
  person.highFiveUntil = -Infinity;
  toViewers(hub, person, { t: 'hfc', a: person.id }, true);
  if (partner && inHighFive(partner, now) && partner.highFivePartner === person.id) {
    partner.highFiveUntil = -Infinity;
    toViewers(hub, partner, { t: 'hfc', a: partner.id }, true);
  }
}

export function onEmote(hub: SpaceHub, person: Person, msg: ClientMessageOf<'emo'>): void {
  if (!person.visible || !person.poke.take()) return;
  const now = hub.now();
  if (msg.n === WAVE_EMOTE && !inHighFive(person, now)) {
    for (const other of hub.people.values()) {
      if (now - other.waveEmoteAt <= EMOTE_WINDOW_MS && person.known.has(other.id) && canHighFive(hub, person, other, now)) {
        highFive(hub, person, other, now);
        return;
      }
    }
    person.waveEmoteAt = now;
  }
  // The sender's page shows its own emote as it sends it.
  toViewers(hub, person, { t: 'e', id: person.id, v: msg.n }, false);
}

export function onWave(hub: SpaceHub, person: Person, msg: ClientMessageOf<'wave'>): void {
  if (!person.poke.take()) return;
  const target = hub.people.get(msg.id);
  if (!target || target === person || !target.visible) {
    person.send({ t: 'wvr', id: msg.id, st: 'offline' });
    return;
  }
  if (target.status === 'busy' || target.status === 'away') {
    person.send({ t: 'wvr', id: msg.id, st: target.status });
    return;
  }
  const now = hub.now();
  person.send({ t: 'wvr', id: msg.id, st: 'ok' });
  // Waving back at someone who stands right here is a high five.
  const back = target.wavedAt.get(person.id);
  if (back !== undefined && now - back <= WAVE_WINDOW_MS && canHighFive(hub, person, target, now)) {
    highFive(hub, person, target, now);
    return;
  }
  person.wavedAt.set(target.id, now);
  target.send({ t: 'wv', from: person.id, n: person.name });
}

export function onLead(hub: SpaceHub, person: Person, msg: ClientMessageOf<'lead'>): void {
  if (!person.poke.take() || !person.visible) return;
  const target = hub.people.get(msg.id);
  // Busy people are not disturbed.
  if (!target || target === person || !target.visible || target.status === 'busy') return;
  target.send({ t: 'lreq', from: person.id, n: person.name });
}

export function onLocate(hub: SpaceHub, person: Person, msg: ClientMessageOf<'loc'>): void {
  const target = hub.people.get(msg.id);
  if (!target || !target.visible) {
    person.send({ t: 'loc', ok: false });
    return;
  }
  person.send({ t: 'loc', ok: true, x: hub.px(target.body.x), y: hub.px(target.body.y) });
}
