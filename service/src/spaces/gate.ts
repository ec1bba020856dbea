// Doors between spaces: what a gate prop of a map offers, and what it means
// for the person who stepped on it.
import type { GateMode, Role } from '@zarn/contract';
import { isPlainObject } from '@zarn/contract';
import type { UserKind } from '../accounts/users';

export interface Door {
  // Slug of the space behind the door; null when it names none.
  readonly target: string | null;
  readonly label: string;
  // Non-members may look around as guests.
  readonly guests: boolean;
  // Non-members are offered to join.
  readonly join: boolean;
}

// The gate prop at index `i` of a stored map, or null when there is none.
// The map is read defensively: it is data the editor writes.
export function doorAt(map: unknown, i: number): Door | null {
  if (!isPlainObject(map) || !Array.isArray(map['props'])) return null;
  const prop: unknown = map['props'][i];
  if (!isPlainObject(prop) || prop['t'] !== 'gate') return null;
  const target = prop['space'];
  const label = prop['label'];
  return {
    target: typeof target === 'string' && target !== '' ? target : null,
    label: typeof label === 'string' ? label : '',
    guests: prop['guests'] === true,
    join: prop['join'] === true,
  };
}

// `role` is the person's membership in the space behind the door, if any.
export function doorMode(door: Door, targetExists: boolean, kind: UserKind, role: Role | null): GateMode {
  if (door.target === null || !targetExists) return 'missing';
  if (role === 'member' || role === 'admin') return 'go';
  if (role === 'guest') return 'guest';
  // Joining makes a lasting member, which a guest without an account cannot be.
  if (kind === 'guest') return door.guests ? 'guest' : door.join ? 'account' : 'closed';
  if (door.join && door.guests) return 'choose';
  if (door.join) return 'join';
  if (door.guests) return 'guest';
  return 'closed';
}
