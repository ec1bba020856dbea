// Rooms and objects: who may enter which area (access modes, locks, knocks
// let in), locking, knocking and answering, people counts per area, using
// notes, images and embeds, and the desk check.
import type { ClientMessageOf, KnockNotice } from '../../../../web/foundation/src/contract/protocol';
import { type AreaRecord, canLockRoom, distanceToRect, footprintRect, INTERACT_REACH, KNOCK_REACH, officeOwners } from '@zarn/world';
import type { SpaceHub } from '../hub';
import type { Person } from '../person';

export interface Lock {
  // Let in while the lock lasts: who was inside when it was locked, and
  // knockers someone inside let in.
  readonly admitted: Set<number>;
}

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

/** Whether the area's access mode keeps the person out, whatever its lock. */
function modeDenies(area: AreaRecord, person: Person): boolean {
  const mode = area.access?.mode;
  return (mode === 'members' && person.identity.role === 'guest') || (mode === 'admins' && !person.admin);
}

function deniedFor(hub: SpaceHub, person: Person): number[] {
  const out: number[] = [];
  hub.office.record.areas.forEach((area, i) => {
    if (modeDenies(area, person)) out.push(i);
    else if (area.kind === 'room' && !person.admin && !officeOwners(area).includes(person.id)) {
      const lock = hub.locks.get(i);
      if (lock && !lock.admitted.has(person.id)) out.push(i);
    }
  });
  return out;
}

const lockedRooms = (hub: SpaceHub): number[] => [...hub.locks.keys()].sort((a, b) => a - b);

/** The `lk` and `deny` of a hello; also installs the deny set on the body. */
export function cfgAccess(hub: SpaceHub, person: Person): { lk: number[]; deny: number[] } {
  const deny = deniedFor(hub, person);
  const lk = lockedRooms(hub);
  person.body.rule.deny = new Set(deny);
  person.deniedSent = `${deny.join(',')}|${lk.join(',')}`;
  return { lk, deny };
}

/** Re-derives the deny sets and tells each person whose set or lock list changed. */
export function accessChanged(hub: SpaceHub, people: Iterable<Person> = hub.people.values()): void {
  const lk = lockedRooms(hub);
  for (const person of people) {
    const d = deniedFor(hub, person);
    const key = `${d.join(',')}|${lk.join(',')}`;
    person.body.rule.deny = new Set(d);
    if (key === person.deniedSent) continue;
    person.deniedSent = key;
    person.send({ t: 'deny', d, lk });
  }
}

const peopleIn = (hub: SpaceHub, area: number): Person[] => [...hub.people.values()].filter((p) => p.body.rule.area === area);

export function areaCounts(hub: SpaceHub): number[] {
  const counts = hub.office.record.areas.map(() => 0);
  for (const p of hub.people.values()) {
    const a = p.body.rule.area;
    if (p.visible && a >= 0 && a < counts.length) counts[a] = (counts[a] ?? 0) + 1;
  }
  return counts;
}

function knockNotice(hub: SpaceHub, knocker: Person | undefined, knockerId: number, room: number, done: boolean): KnockNotice {
  const msg: KnockNotice = { t: 'knk', id: knockerId, n: knocker?.name ?? '', a: hub.office.record.areas[room]?.name ?? '' };
  if (done) msg.done = true;
  return msg;
}

/** Tells the people asked that a knock is settled, except `except`. */
function closeKnock(hub: SpaceHub, knockerId: number, knock: Knock, except: Person | null): void {
  hub.knocks.delete(knockerId);
  const knocker = hub.people.get(knockerId);
  const done = JSON.stringify(knockNotice(hub, knocker, knockerId, knock.room, true));
  for (const id of knock.recipients) {
    const p = hub.people.get(id);
    if (p && p !== except) p.link.send(done);
  }
}

function unlock(hub: SpaceHub, room: number): void {
  if (!hub.locks.delete(room)) return;
  const name = hub.office.record.areas[room]?.name ?? '';
  for (const [knockerId, knock] of [...hub.knocks]) {
    if (knock.room !== room) continue;
    closeKnock(hub, knockerId, knock, null);
    hub.people.get(knockerId)?.send({ t: 'knr', st: 'ok', a: name });
  }
}

/** A lock lasts while somebody is inside. */
export function releaseEmptyLocks(hub: SpaceHub): void {
  let changed = false;
  for (const room of [...hub.locks.keys()]) {
    if (peopleIn(hub, room).length > 0) continue;
    unlock(hub, room);
    changed = true;
  }
  if (changed) accessChanged(hub);
}

export function onLock(hub: SpaceHub, person: Person, msg: ClientMessageOf<'lock'>): void {
  const room = person.body.rule.area;
  if (!canLockRoom(hub.office.record.areas[room], person.id)) return;
  if (msg.b) {
    if (hub.locks.has(room)) return;
    hub.locks.set(room, { admitted: new Set(peopleIn(hub, room).map((p) => p.id)) });
  } else {
    if (!hub.locks.has(room)) return;
    unlock(hub, room);
  }
  accessChanged(hub);
}

export function onKnock(hub: SpaceHub, person: Person, msg: ClientMessageOf<'knock'>): void {
  const room = msg.n;
  const area = hub.office.record.areas[room];
  if (area?.kind !== 'room' || !hub.locks.has(room) || person.body.rule.area === room) return;
  // Only someone the lock keeps out knocks; anyone else just walks in. One
  // the room's access keeps out could not enter if let in.
  if (!person.body.rule.deny.has(room) || modeDenies(area, person)) return;
  const rect: [number, number, number, number] = [area.x * 16, area.y * 16, area.w * 16, area.h * 16];
  if (distanceToRect(person.body.x, person.body.y, rect) > KNOCK_REACH + REACH_SLACK) return;
  if (hub.knocks.get(person.id)?.room === room || !person.knockLimit.take()) return;
  const inside = peopleIn(hub, room);
  if (inside.length === 0) {
    person.send({ t: 'knr', st: 'empty', a: area.name });
    return;
  }
  const previous = hub.knocks.get(person.id);
  if (previous) closeKnock(hub, person.id, previous, null);
  hub.knocks.set(person.id, { room, recipients: new Set(inside.map((p) => p.id)) });
  person.send({ t: 'knr', st: 'wait', a: area.name });
  const notice = JSON.stringify(knockNotice(hub, person, person.id, room, false));
  for (const p of inside) p.link.send(notice);
}

export function onKnockAnswer(hub: SpaceHub, person: Person, msg: ClientMessageOf<'kans'>): void {
  const knock = hub.knocks.get(msg.id);
  // Only someone who was asked and is still inside answers.
  if (!knock || !knock.recipients.has(person.id) || person.body.rule.area !== knock.room) return;
  const name = hub.office.record.areas[knock.room]?.name ?? '';
  const knocker = hub.people.get(msg.id);
  closeKnock(hub, msg.id, knock, person);
  if (!knocker) return;
  if (msg.b) {
    hub.locks.get(knock.room)?.admitted.add(knocker.id);
    accessChanged(hub, [knocker]);
  }
  knocker.send({ t: 'knr', st: msg.b ? 'ok' : 'no', a: name });
}

/** Knocks by or to someone who left. */
export function personLeft(hub: SpaceHub, person: Person): void {
  const own = hub.knocks.get(person.id);
  if (own) closeKnock(hub, person.id, own, null);
  for (const [knockerId, knock] of [...hub.knocks]) {
    if (!knock.recipients.delete(person.id)) continue;
    if ([...knock.recipients].some((id) => hub.people.get(id)?.body.rule.area === knock.room)) continue;
    hub.knocks.delete(knockerId);
    hub.people.get(knockerId)?.send({ t: 'knr', st: 'empty', a: hub.office.record.areas[knock.room]?.name ?? '' });
  }
}

export function onUse(hub: SpaceHub, person: Person, msg: ClientMessageOf<'use'>): void {
  const { world } = hub;
  const prop = hub.office.record.props.find((p) => p.x === msg.x && p.y === msg.y && (p.t === 'note' || p.t === 'image' || p.t === 'embed'));
  if (!prop) return;
  if (distanceToRect(person.body.x, person.body.y, footprintRect(prop, world.tables)) > INTERACT_REACH + REACH_SLACK) return;
  person.send({ t: 'obj', k: prop.t, l: prop.label ?? '', d: prop.data ?? '' });
}

export function onDeskCheck(hub: SpaceHub, person: Person, msg: ClientMessageOf<'desk_check'>): void {
  const desk = hub.office.record.props.find((p) => p.t === 'desk' && p.assign === person.id);
  const at = desk !== undefined && distanceToRect(person.body.x, person.body.y, footprintRect(desk, hub.world.tables)) <= DESK_REACH;
  person.send({ t: 'desk_check', id: msg.id, at });
}
