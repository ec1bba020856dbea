// Invitations and joining a space with one (or by quick entry).
import { int, oneOf, optional, type Infer } from './decode';
import { avatarRecord, displayName } from './accounts';
import type { Role } from './fields';
import { body, text } from './rest';

export const INVITE_MAX_USES = 1000;
export const INVITE_MAX_HOURS = 2160;

export type JoinCode =
  | 'invite' // 404: unknown or revoked invitation (also 400 for a malformed token)
  | 'spent' // 403: used up or expired
  | 'account' // 401/403: this needs an account
  | 'closed' // 403: quick entry is off / the space cannot be joined
  | 'name'
  | 'avatar';

export interface InvitePreview {
  readonly role: Role;
  readonly space: string;
}

/** POST /api/join. */
export const joinRequest = body({
  invite: optional(text({ code: 'invite', max: 128 })),
  name: optional(displayName),
  avatar: optional(avatarRecord),
});
export type JoinRequest = Infer<typeof joinRequest>;

export interface JoinResult {
  readonly slug: string;
  readonly name?: string;
  readonly id?: number;
}

/** POST /api/invites. */
export const createInviteRequest = body({
  role: oneOf(['member', 'guest', 'admin'], 'role'),
  maxUses: int(1, INVITE_MAX_USES, 'maxUses'),
  hours: int(1, INVITE_MAX_HOURS, 'hours'),
});
export type CreateInviteRequest = Infer<typeof createInviteRequest>;

export interface CreateInviteResult {
  readonly path: string;
  readonly id: number;
  readonly expiresAt: number;
}

export type InviteCode = 'role' | 'maxUses' | 'hours';
