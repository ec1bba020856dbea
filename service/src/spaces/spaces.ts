// Spaces (offices), who belongs to them and in which role, and the access a
// person has to one: a membership, or a door's permission to look around.
import type { Database } from 'better-sqlite3';
import type { Role } from '@zarn/contract';
import { saveMap } from '../maps/maps';

// The space that quick entry lets anyone into, when the service allows it.
export const OPEN_SPACE_SLUG = 'default';
export const OPEN_SPACE_NAME = 'Open office';
export const SPACE_NAME_MAX = 40;
export const SLUG = /^[a-z0-9-]{1,40}$/u;

export interface Space {
  readonly id: number;
  readonly slug: string;
  readonly name: string;
  readonly icon: string;
}

export interface Access {
  readonly space: Space;
  readonly role: Role;
  // False when the access comes from a door's guest permission only.
  readonly member: boolean;
}

const RANK: Readonly<Record<Role, number>> = { guest: 0, member: 1, admin: 2 };

export const outranks = (a: Role, b: Role): boolean => RANK[a] > RANK[b];

export function findSpace(db: Database, slug: string): Space | null {
  if (!SLUG.test(slug)) return null;
  return (db.prepare('SELECT id, slug, name, icon FROM spaces WHERE slug = ?').get(slug) as Space | undefined) ?? null;
}

export function spaceById(db: Database, id: number): Space | null {
  return (db.prepare('SELECT id, slug, name, icon FROM spaces WHERE id = ?').get(id) as Space | undefined) ?? null;
}

// "Design Team" → "design-team"; the first free of base, base-2, base-3, …
export function slugFor(db: Database, name: string): string {
  const base =
    name
      .normalize('NFKD')
      .replace(/\p{M}/gu, '')
      .toLowerCase()
      .replace(/[^a-z0-9]+/gu, '-')
      .replace(/^-+|-+$/gu, '')
      .slice(0, 32)
      .replace(/-+$/u, '') || 'space';
  const taken = db.prepare('SELECT 1 FROM spaces WHERE slug = ?').pluck();
  for (let n = 1; ; n++) {
    const slug = n === 1 ? base : `${base}-${n}`;
    // The open space's slug is never handed to a space someone creates, or
    // turning quick entry on later would open that space to everyone.
    if (slug !== OPEN_SPACE_SLUG && taken.get(slug) === undefined) return slug;
  }
}

export function createSpace(
  db: Database,
  space: { name: string; slug?: string; createdBy: number | null; map: unknown },
  now: number,
): Space {
  return db.transaction(() => {
    const slug = space.slug ?? slugFor(db, space.name);
    const id = Number(
      db.prepare('INSERT INTO spaces (slug, name, created_by, created_at) VALUES (?, ?, ?, ?)').run(slug, space.name, space.createdBy, now)
        .lastInsertRowid,
    );
    if (space.createdBy !== null) {
      db.prepare("INSERT INTO memberships (space_id, user_id, role, joined_at) VALUES (?, ?, 'admin', ?)").run(id, space.createdBy, now);
    }
    saveMap(db, id, space.map, now);
    return { id, slug, name: space.name, icon: '' };
  })();
}

export const createdCount = (db: Database, userId: number): number =>
  db.prepare('SELECT count(*) FROM spaces WHERE created_by = ?').pluck().get(userId) as number;

export interface Membership {
  readonly role: Role;
  readonly expiresAt: number | null;
}

// A membership that still holds (a guest pass not yet run out).
export function membership(db: Database, spaceId: number, userId: number, now: number): Membership | null {
  const row = db
    .prepare('SELECT role, expires_at FROM memberships WHERE space_id = ? AND user_id = ? AND (expires_at IS NULL OR expires_at > ?)')
    .get(spaceId, userId, now) as { role: Role; expires_at: number | null } | undefined;
  return row ? { role: row.role, expiresAt: row.expires_at } : null;
}

// Adds a person to a space, never lowering a role they hold: a member who
// follows a guest link stays a member; a guest who follows another guest
// link keeps the later end of the two passes.
export function addMembership(
  db: Database,
  spaceId: number,
  userId: number,
  role: Role,
  expiresAt: number | null,
  now: number,
): Membership {
  const held = membership(db, spaceId, userId, now);
  let next: Membership;
  if (!held || outranks(role, held.role)) next = { role, expiresAt: role === 'guest' ? expiresAt : null };
  else if (held.role === 'guest' && role === 'guest') next = { role, expiresAt: Math.max(held.expiresAt ?? 0, expiresAt ?? 0) };
  else return held;
  db.prepare(
    `INSERT INTO memberships (space_id, user_id, role, joined_at, expires_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (space_id, user_id) DO UPDATE SET role = excluded.role, expires_at = excluded.expires_at,
       joined_at = CASE WHEN memberships.expires_at IS NOT NULL AND memberships.expires_at <= ? THEN excluded.joined_at ELSE memberships.joined_at END`,
  ).run(spaceId, userId, next.role, now, next.expiresAt, now);
  return next;
}

export interface DoorPass {
  readonly canJoin: boolean;
  readonly canVisit: boolean;
}

export const DOOR_PASS_MS = 12 * 3600 * 1000;

export function grantDoorPass(db: Database, userId: number, spaceId: number, pass: DoorPass, now: number): void {
  db.prepare(
    `INSERT INTO door_passes (user_id, space_id, can_join, can_visit, expires_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (user_id, space_id) DO UPDATE SET can_join = excluded.can_join, can_visit = excluded.can_visit, expires_at = excluded.expires_at`,
  ).run(userId, spaceId, pass.canJoin ? 1 : 0, pass.canVisit ? 1 : 0, now + DOOR_PASS_MS);
}

export function doorPass(db: Database, userId: number, spaceId: number, now: number): DoorPass | null {
  const row = db
    .prepare('SELECT can_join, can_visit FROM door_passes WHERE user_id = ? AND space_id = ? AND expires_at > ?')
    .get(userId, spaceId, now) as { can_join: number; can_visit: number } | undefined;
  return row ? { canJoin: row.can_join === 1, canVisit: row.can_visit === 1 } : null;
}

export function dropDoorPass(db: Database, userId: number, spaceId: number): void {
  db.prepare('DELETE FROM door_passes WHERE user_id = ? AND space_id = ?').run(userId, spaceId);
}

export function spaceAccess(db: Database, userId: number, slug: string, now: number): Access | null {
  const space = findSpace(db, slug);
  if (!space) return null;
  const held = membership(db, space.id, userId, now);
  if (held) return { space, role: held.role, member: true };
  if (doorPass(db, userId, space.id, now)?.canVisit) return { space, role: 'guest', member: false };
  return null;
}

export interface SpaceWithRole extends Space {
  readonly role: Role;
}

// The spaces a person belongs to, the most recently joined first.
export function userSpaces(db: Database, userId: number, now: number): SpaceWithRole[] {
  return db
    .prepare(
      `SELECT s.id, s.slug, s.name, s.icon, m.role FROM memberships m JOIN spaces s ON s.id = m.space_id
       WHERE m.user_id = ? AND (m.expires_at IS NULL OR m.expires_at > ?) ORDER BY m.joined_at DESC, s.id DESC`,
    )
    .all(userId, now) as SpaceWithRole[];
}
