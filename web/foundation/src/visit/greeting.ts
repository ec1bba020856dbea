// The visit's part of the greeting: who the member is, with which role, in
// which office; the office is now shown.
import type { GreetingPart } from '../session/context';
import { text } from '../session/read';
import type { Role } from '../store/types';

const ROLES: ReadonlySet<string> = new Set(['member', 'admin', 'guest']);

export function roleOf(value: unknown): Role {
  return typeof value === 'string' && ROLES.has(value) ? (value as Role) : 'member';
}

export const visitGreeting: GreetingPart = {
  read: (_ctx, { message, meId }) => ({ meId, role: roleOf(message.role), office: text(message.office), phase: 'play' }),
};
