// Who may enter which area: the access modes, the locked rooms and whom
// each lets in, and the deny set installed on every body and sent as `deny`.
import { type AreaRecord, officeOwners } from '@zarn/world';
import type { Hub } from './feature';
import { perHub, perPerson } from './featureState';
import type { Identity, Person } from './person';

export interface Lock {
  // Let in while the lock lasts: who was inside when it was locked, and
  // knockers someone inside let in.
  readonly admitted: Set<number>;
}

/** Locked rooms by area index. */
export const locks = perHub(() => new Map<number, Lock>());

// The deny set and lock list last sent to the person.
const sent = perPerson(() => ({ key: '' }));

/** Whether the area's access mode keeps the person out, whatever its lock. */
export function modeDenies(area: AreaRecord, who: Pick<Identity, 'role'>): boolean {
  const mode = area.access?.mode;
  return (mode === 'members' && who.role === 'guest') || (mode === 'admins' && who.role !== 'admin');
}

/** The areas the person may not enter: by access mode, and the rooms locked without them. */
export function deniedFor(hub: Hub, who: Pick<Identity, 'id' | 'role'>): number[] {
  const out: number[] = [];
  const locked = locks(hub);
  const admin = who.role === 'admin';
  hub.office.record.areas.forEach((area, i) => {
    if (modeDenies(area, who)) out.push(i);
    else if (area.kind === 'room' && !admin && !officeOwners(area).includes(who.id)) {
      const lock = locked.get(i);
      if (lock && !lock.admitted.has(who.id)) out.push(i);
    }
  });
  return out;
}

const lockedRooms = (hub: Hub): number[] => [...locks(hub).keys()].sort((a, b) => a - b);

/** The `lk` and `deny` of a hello; also installs the deny set on the body. */
export function cfgAccess(hub: Hub, person: Person): { lk: number[]; deny: number[] } {
  const deny = deniedFor(hub, person.identity);
  const lk = lockedRooms(hub);
  person.body.rule.deny = new Set(deny);
  sent(hub, person).key = `${deny.join(',')}|${lk.join(',')}`;
  return { lk, deny };
}

/** Re-derives the deny sets and tells each person whose set or lock list changed. */
export function accessChanged(hub: Hub, people: Iterable<Person> = hub.people.values()): void {
  const lk = lockedRooms(hub);
  for (const person of people) {
    const d = deniedFor(hub, person.identity);
    const key = `${d.join(',')}|${lk.join(',')}`;
    person.body.rule.deny = new Set(d);
    const last = sent(hub, person);
    if (key === last.key) continue;
    last.key = key;
    person.send({ t: 'deny', d, lk });
  }
}

export const peopleIn = (hub: Hub, area: number): Person[] => [...hub.people.values()].filter((p) => p.body.rule.area === area);
