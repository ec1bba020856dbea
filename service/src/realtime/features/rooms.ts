// Rooms and objects: locking, knocking and answering, people counts per
// area, using notes, images and embeds, and the desk check. Who may enter
// which area is roomAccess.ts.
import { type ClientMessageOf, type KnockNotice, TokenBucket } from '@zarn/contract';
import { canLockRoom, distanceToRect, footprintRect, INTERACT_REACH, KNOCK_REACH } from '@zarn/world';
import { on } from '../decoders';
import type { Feature, Hub } from '../feature';
import { perHub, perPerson } from '../featureState';
import type { Person } from '../person';
import { accessChanged, cfgAccess, locks, modeDenies, peopleIn } from '../roomAccess';

export interface Knock {
  readonly room: number;
  // Who was asked (the people inside when the knock came).
  readonly recipients: Set<number>;
}

// Slack on top of the page's reach for a position the page predicted a
// moment before the service moved it.
const REACH_SLACK = 12;
// How close to one's assigned desk counts as being at it.
const DESK_REACH = 24;

/** Pending knocks by knocker id. */
const knocks = perHub(() => new Map<number, Knock>());
// The people counts per area last sent (`ac`).
const counts = perHub(() => ({ sent: [] as number[] }));
const knockLimit = perPerson((hub) => new TokenBucket(3, 0.2, () => hub.now()));

export function areaCounts(hub: Hub): number[] {
  const out = hub.office.record.areas.map(() => 0);
  for (const p of hub.people.values()) {
    const a = p.body.rule.area;
    if (p.visible && a >= 0 && a < out.length) out[a] = (out[a] ?? 0) + 1;
  }
  return out;
}

function knockNotice(hub: Hub, knocker: Person | undefined, knockerId: number, room: number, done: boolean): KnockNotice {
  const msg: KnockNotice = { t: 'knk', id: knockerId, n: knocker?.name ?? '', a: hub.office.record.areas[room]?.name ?? '' };
  if (done) msg.done = true;
  return msg;
}

/** Tells the people asked that a knock is settled, except `except`. */
function closeKnock(hub: Hub, knockerId: number, knock: Knock, except: Person | null): void {
  knocks(hub).delete(knockerId);
  const knocker = hub.people.get(knockerId);
  const done = JSON.stringify(knockNotice(hub, knocker, knockerId, knock.room, true));
  for (const id of knock.recipients) {
    const p = hub.people.get(id);
    if (p && p !== except) p.link.send(done);
  }
}

function unlock(hub: Hub, room: number): void {
  if (!locks(hub).delete(room)) return;
  const name = hub.office.record.areas[room]?.name ?? '';
  for (const [knockerId, knock] of [...knocks(hub)]) {
    if (knock.room !== room) continue;
    closeKnock(hub, knockerId, knock, null);
    hub.people.get(knockerId)?.send({ t: 'knr', st: 'ok', a: name });
  }
}

/** A lock lasts while somebody is inside. */
function releaseEmptyLocks(hub: Hub): void {
  let changed = false;
  for (const room of [...locks(hub).keys()]) {
    if (peopleIn(hub, room).length > 0) continue;
    unlock(hub, room);
    changed = true;
  }
  if (changed) accessChanged(hub);
}

function onLock(hub: Hub, person: Person, msg: ClientMessageOf<'lock'>): void {
  const room = person.body.rule.area;
  if (!canLockRoom(hub.office.record.areas[room], person.id)) return;
  const locked = locks(hub);
  if (msg.b) {
    if (locked.has(room)) return;
    locked.set(room, { admitted: new Set(peopleIn(hub, room).map((p) => p.id)) });
  } else {
    if (!locked.has(room)) return;
    unlock(hub, room);
  }
  accessChanged(hub);
}

function onKnock(hub: Hub, person: Person, msg: ClientMessageOf<'knock'>): void {
  const room = msg.n;
  const area = hub.office.record.areas[room];
  if (area?.kind !== 'room' || !locks(hub).has(room) || person.body.rule.area === room) return;
  // Only someone the lock keeps out knocks; anyone else just walks in. One
  // the room's access keeps out could not enter if let in.
  if (!person.body.rule.deny.has(room) || modeDenies(area, person.identity)) return;
  const rect: [number, number, number, number] = [area.x * 16, area.y * 16, area.w * 16, area.h * 16];
  if (distanceToRect(person.body.x, person.body.y, rect) > KNOCK_REACH + REACH_SLACK) return;
  const pending = knocks(hub);
  if (pending.get(person.id)?.room === room || !knockLimit(hub, person).take()) return;
  const inside = peopleIn(hub, room);
  if (inside.length === 0) {
    person.send({ t: 'knr', st: 'empty', a: area.name });
    return;
  }
  const previous = pending.get(person.id);
  if (previous) closeKnock(hub, person.id, previous, null);
  pending.set(person.id, { room, recipients: new Set(inside.map((p) => p.id)) });
  person.send({ t: 'knr', st: 'wait', a: area.name });
  const notice = JSON.stringify(knockNotice(hub, person, person.id, room, false));
  for (const p of inside) p.link.send(notice);
}

function onKnockAnswer(hub: Hub, person: Person, msg: ClientMessageOf<'kans'>): void {
  const knock = knocks(hub).get(msg.id);
  // Only someone who was asked and is still inside answers.
  if (!knock || !knock.recipients.has(person.id) || person.body.rule.area !== knock.room) return;
  const name = hub.office.record.areas[knock.room]?.name ?? '';
  const knocker = hub.people.get(msg.id);
  closeKnock(hub, msg.id, knock, person);
  if (!knocker) return;
  if (msg.b) {
    locks(hub).get(knock.room)?.admitted.add(knocker.id);
    accessChanged(hub, [knocker]);
  }
  knocker.send({ t: 'knr', st: msg.b ? 'ok' : 'no', a: name });
}

/** Knocks by or to someone who left. */
function knocksOfLeaver(hub: Hub, person: Person): void {
  const pending = knocks(hub);
  const own = pending.get(person.id);
  if (own) closeKnock(hub, person.id, own, null);
  for (const [knockerId, knock] of [...pending]) {
    if (!knock.recipients.delete(person.id)) continue;
    if ([...knock.recipients].some((id) => hub.people.get(id)?.body.rule.area === knock.room)) continue;
    pending.delete(knockerId);
    hub.people.get(knockerId)?.send({ t: 'knr', st: 'empty', a: hub.office.record.areas[knock.room]?.name ?? '' });
  }
}

function onUse(hub: Hub, person: Person, msg: ClientMessageOf<'use'>): void {
  const { world } = hub;
  const prop = hub.office.record.props.find(
    (p) => p.x === msg.x && p.y === msg.y && (p.t === 'note' || p.t === 'image' || p.t === 'embed'),
  );
  if (!prop) return;
  if (distanceToRect(person.body.x, person.body.y, footprintRect(prop, world.tables)) > INTERACT_REACH + REACH_SLACK) return;
  person.send({ t: 'obj', k: prop.t, l: prop.label ?? '', d: prop.data ?? '' });
}

function onDeskCheck(hub: Hub, person: Person, msg: ClientMessageOf<'desk_check'>): void {
  const desk = hub.office.record.props.find((p) => p.t === 'desk' && p.assign === person.id);
  const at = desk !== undefined && distanceToRect(person.body.x, person.body.y, footprintRect(desk, hub.world.tables)) <= DESK_REACH;
  person.send({ t: 'desk_check', id: msg.id, at });
}

/** Sends `ac` when the counts differ from the ones last sent. */
function sendCounts(hub: Hub): void {
  const now = areaCounts(hub);
  const last = counts(hub);
  if (now.length === last.sent.length && now.every((c, i) => c === last.sent[i])) return;
  last.sent = now;
  hub.broadcast({ t: 'ac', c: now });
}

export const rooms: Feature = {
  name: 'rooms',
  receive: {
    lock: on('lock', onLock),
    knock: on('knock', onKnock),
    kans: on('kans', onKnockAnswer),
    use: on('use', onUse),
    desk_check: on('desk_check', onDeskCheck),
  },
  hello: (hub, person) => ({ cfg: cfgAccess(hub, person) }),
  join: (hub, person) => {
    // The counts the page shows until they change.
    const { sent } = counts(hub);
    if (sent.length > 0) person.send({ t: 'ac', c: sent });
    accessChanged(hub, [person]);
  },
  leave: (hub, person) => {
    knocksOfLeaver(hub, person);
    if (locks(hub).size > 0) releaseEmptyLocks(hub);
  },
  tick: (hub) => {
    if (locks(hub).size > 0) releaseEmptyLocks(hub);
    sendCounts(hub);
  },
};
