// People: accounts, guests and quick-entry users, with their name and look.
import type { Database } from 'better-sqlite3';
import {
  avatarRecord as avatarRecordField,
  displayName as displayNameField,
  emailAddress as emailAddressField,
  type AvatarRecord,
  type Locale,
} from '@zarn/contract';
import { decoded, type JsonObject } from '../api/body';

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

export { NAME_MAX } from '@zarn/contract';

const fromRow = (row: UserRow): User => ({ ...row, avatar: JSON.parse(row.avatar) as AvatarRecord });

export function getUser(db: Database, id: number): User | null {
  const row = db.prepare('SELECT id, kind, email, name, avatar, locale FROM users WHERE id = ?').get(id) as UserRow | undefined;
  return row ? fromRow(row) : null;
}

export function findAccount(db: Database, email: string): (User & { readonly password: string }) | null {
  const row = db
    .prepare("SELECT id, kind, email, name, avatar, locale, password FROM users WHERE email = ? AND kind = 'account'")
    .get(email) as (UserRow & { password: string }) | undefined;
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
  return decoded(displayNameField, body[key]);
}

export function emailAddress(body: JsonObject): string {
  return decoded(emailAddressField, body['email']);
}

export function avatarRecord(value: unknown): AvatarRecord {
  return decoded(avatarRecordField, value);
}

export function optionalAvatar(body: JsonObject): AvatarRecord | undefined {
  return body['avatar'] === undefined ? undefined : avatarRecord(body['avatar']);
}
