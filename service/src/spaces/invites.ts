// Invitation links: a role, a number of uses and a validity. Only the hash
// of the token is kept, so a link can be shown once and never again.
import type { Database } from 'better-sqlite3';
import type { Role } from '@zarn/contract';
import { newToken, tokenHash, TOKEN_SHAPE } from '../accounts/secrets';

export interface Invite {
  readonly id: number;
  readonly spaceId: number;
  readonly role: Role;
  readonly maxUses: number;
  readonly uses: number;
  readonly expiresAt: number;
  readonly revoked: boolean;
}

export type InviteStatus = 'active' | 'revoked' | 'expired' | 'exhausted';

export const INVITE_MAX_USES = 1000;
export const INVITE_MAX_HOURS = 2160;

export function createInvite(
  db: Database,
  invite: { spaceId: number; role: Role; maxUses: number; hours: number; createdBy: number },
  now: number,
): { token: string; id: number; expiresAt: number } {
  const token = newToken(24);
  const expiresAt = now + invite.hours * 3600 * 1000;
  const id = Number(
    db
      .prepare(
        'INSERT INTO invites (space_id, token_hash, role, max_uses, created_by, created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
      )
      .run(invite.spaceId, tokenHash(token), invite.role, invite.maxUses, invite.createdBy, now, expiresAt).lastInsertRowid,
  );
  return { token, id, expiresAt };
}

export function findInvite(db: Database, token: string): Invite | null {
  if (!TOKEN_SHAPE.test(token)) return null;
  const row = db
    .prepare('SELECT id, space_id, role, max_uses, uses, expires_at, revoked_at FROM invites WHERE token_hash = ?')
    .get(tokenHash(token)) as
    { id: number; space_id: number; role: Role; max_uses: number; uses: number; expires_at: number; revoked_at: number | null } | undefined;
  if (!row) return null;
  return {
    id: row.id,
    spaceId: row.space_id,
    role: row.role,
    maxUses: row.max_uses,
    uses: row.uses,
    expiresAt: row.expires_at,
    revoked: row.revoked_at !== null,
  };
}

export function inviteStatus(invite: Invite, now: number): InviteStatus {
  if (invite.revoked) return 'revoked';
  if (invite.expiresAt <= now) return 'expired';
  if (invite.uses >= invite.maxUses) return 'exhausted';
  return 'active';
}

// Counts one use unless the invitation ran out meanwhile; false then.
export function useInvite(db: Database, id: number, now: number): boolean {
  return (
    db.prepare('UPDATE invites SET uses = uses + 1 WHERE id = ? AND uses < max_uses AND expires_at > ? AND revoked_at IS NULL').run(id, now)
      .changes === 1
  );
}
