// People: accounts, guests and quick-entry users, with their name and look.
import type { Database } from 'better-sqlite3';
import type { AvatarRecord, Locale } from '../../../web/foundation/src/contract/api';
import { fail } from '../api/respond';
import { isPlainObject, text, type JsonObject } from '../api/body';

export type UserKind = 'account' | 'guest' | 'quick';

export interface User {
  readonly id: number;
  readonly kind: UserKind;
  readonly email: string | null;
  readonly name: string;
  readonly avatar: AvatarRecord;
  readonly locale: Locale | null;
}

interface UserRow {
  id: number;
  kind: UserKind;
  email: string | null;
  name: string;
  avatar: string;
  locale: Locale | null;
}

export const NAME_MAX = 24;

const fromRow = (row: UserRow): User => ({ ...row, avatar: JSON.parse(row.avatar) as AvatarRecord });

export function getUser(db: Database, id: number): User | null {
  const row = db.prepare('SELECT id, kind, email, name, avatar, locale FROM users WHERE id = ?').get(id) as UserRow | undefined;
  return row ? fromRow(row) : null;
}

export function findAccount(db: Database, email: string): (User & { readonly password: string }) | null {
  const row = db.prepare("SELECT id, kind, email, name, avatar, locale, password FROM users WHERE email = ? AND kind = 'account'").get(email) as
    | (UserRow & { password: string })
    | undefined;
  return row ? { ...fromRow(row), password: row.password } : null;
}

export function createUser(
  db: Database,
  user: { kind: UserKind; name: string; avatar: AvatarRecord; email?: string; password?: string },
  now: number,
): number {
  const result = db
    .prepare('INSERT INTO users (kind, email, password, name, avatar, created_at) VALUES (?, ?, ?, ?, ?, ?)')
    .run(user.kind, user.email ?? null, user.password ?? null, user.name, JSON.stringify(user.avatar), now);
  return Number(result.lastInsertRowid);
}

export function displayName(body: JsonObject, key = 'name'): string {
  return text(body, key, { code: 'name', max: NAME_MAX, trim: true });
}

// An e-mail address as stored: trimmed and lower-cased, so one mailbox is
// one account however it is typed.
export function emailAddress(body: JsonObject): string {
  const value = body['email'];
  if (typeof value !== 'string') return fail(400, 'email');
  const email = value.trim().toLowerCase();
  if (email.length > 254 || !/^[^\s@"<>(),;:\\[\]]{1,64}@[a-z0-9](?:[a-z0-9-]*[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)+$/u.test(email)) {
    return fail(400, 'email');
  }
  return email;
}

const AVATAR_INDEX_FIELDS = ['sk', 'hs', 'hc', 'sh', 'pa', 'os', 'pt'] as const;
const AVATAR_ID_FIELDS = ['co', 'cp'] as const;
const LOOK_SLOTS = 22;

// The look as the page describes it: small indices, catalogue ids and the
// constructor's slot list. Anything else is refused rather than stored.
export function avatarRecord(value: unknown): AvatarRecord {
  if (!isPlainObject(value)) return fail(400, 'avatar');
  const avatar: Record<string, unknown> = {};
  for (const [key, field] of Object.entries(value)) {
    if ((AVATAR_INDEX_FIELDS as readonly string[]).includes(key)) {
      if (typeof field !== 'number' || !Number.isInteger(field) || field < 0 || field > 255) return fail(400, 'avatar');
    } else if ((AVATAR_ID_FIELDS as readonly string[]).includes(key)) {
      if (typeof field !== 'string' || !/^[a-z0-9_-]{0,48}$/u.test(field)) return fail(400, 'avatar');
    } else if (key === 'lk') {
      if (!Array.isArray(field) || field.length > LOOK_SLOTS) return fail(400, 'avatar');
      if (!field.every((slot) => typeof slot === 'number' && Number.isInteger(slot) && slot >= -1 && slot <= 65535)) return fail(400, 'avatar');
    } else {
      return fail(400, 'avatar');
    }
    avatar[key] = field;
  }
  return avatar;
}

export function optionalAvatar(body: JsonObject): AvatarRecord | undefined {
  return body['avatar'] === undefined ? undefined : avatarRecord(body['avatar']);
}
