// Sign-in sessions: an opaque token in an HttpOnly cookie, stored hashed.
import type { Database } from 'better-sqlite3';
import { newToken, tokenHash, TOKEN_SHAPE } from './secrets';

export const SESSION_COOKIE = 'zarn_session';
export const SESSION_TTL_MS = 30 * 24 * 3600 * 1000;

export interface Session {
  readonly userId: number;
  readonly tokenHash: string;
}

export function createSession(db: Database, userId: number, now: number): string {
  const token = newToken();
  db.prepare('DELETE FROM sessions WHERE expires_at <= ?').run(now);
  db.prepare('INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)').run(
    tokenHash(token),
    userId,
    now,
    now + SESSION_TTL_MS,
  );
  return token;
}

export function findSession(db: Database, token: string, now: number): Session | null {
  if (!TOKEN_SHAPE.test(token)) return null;
  const hash = tokenHash(token);
  const row = db.prepare('SELECT user_id, expires_at FROM sessions WHERE token_hash = ?').get(hash) as
    { user_id: number; expires_at: number } | undefined;
  if (!row) return null;
  if (row.expires_at <= now) {
    db.prepare('DELETE FROM sessions WHERE token_hash = ?').run(hash);
    return null;
  }
  return { userId: row.user_id, tokenHash: hash };
}

export function deleteSession(db: Database, hash: string): void {
  db.prepare('DELETE FROM sessions WHERE token_hash = ?').run(hash);
}

export function deleteUserSessions(db: Database, userId: number): void {
  db.prepare('DELETE FROM sessions WHERE user_id = ?').run(userId);
}

// The local service speaks plain HTTP on loopback, so the cookie cannot be
// Secure; HttpOnly keeps it from scripts and SameSite=Lax from other sites'
// writes.
export function sessionCookie(token: string): string {
  return `${SESSION_COOKIE}=${token}; Path=/; HttpOnly; SameSite=Lax; Max-Age=${SESSION_TTL_MS / 1000}`;
}

export const clearedSessionCookie = (): string => `${SESSION_COOKIE}=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0`;

export function readCookie(header: string | undefined, name: string): string | undefined {
  if (header === undefined) return undefined;
  for (const part of header.split(';')) {
    const at = part.indexOf('=');
    if (at !== -1 && part.slice(0, at).trim() === name) return part.slice(at + 1).trim();
  }
  return undefined;
}
