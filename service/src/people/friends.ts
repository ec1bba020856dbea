// Friendships: a request one way, a friendship both ways.
import type { Database } from 'better-sqlite3';
import type { FriendState } from '@zarn/contract';

export function friendState(db: Database, me: number, other: number): FriendState {
  const rows = db
    .prepare('SELECT from_id FROM friendships WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)')
    .pluck()
    .all(me, other, other, me) as number[];
  const out = rows.includes(me);
  const incoming = rows.includes(other);
  return out && incoming ? 'yes' : out ? 'out' : incoming ? 'in' : '';
}

export function askFriend(db: Database, me: number, other: number, now: number): FriendState {
  db.prepare('INSERT OR IGNORE INTO friendships (from_id, to_id, created_at) VALUES (?, ?, ?)').run(me, other, now);
  return friendState(db, me, other);
}

// Ends a friendship, withdraws a request or turns one down.
export function dropFriend(db: Database, me: number, other: number): void {
  db.prepare('DELETE FROM friendships WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)').run(me, other, other, me);
}

export interface FriendRow {
  readonly id: number;
  readonly state: Exclude<FriendState, ''>;
}

export function friendsOf(db: Database, me: number): FriendRow[] {
  const rows = db
    .prepare(
      `SELECT other, max(mine) AS mine, max(theirs) AS theirs FROM (
         SELECT to_id AS other, 1 AS mine, 0 AS theirs FROM friendships WHERE from_id = ?
         UNION ALL SELECT from_id AS other, 0 AS mine, 1 AS theirs FROM friendships WHERE to_id = ?
       ) GROUP BY other`,
    )
    .all(me, me) as { other: number; mine: number; theirs: number }[];
  return rows.map((row) => ({ id: row.other, state: row.mine && row.theirs ? 'yes' : row.mine ? 'out' : 'in' }));
}

// Whether two people hold a current membership in one space.
export function shareSpace(db: Database, a: number, b: number, now: number): boolean {
  return (
    db
      .prepare(
        `SELECT 1 FROM memberships x JOIN memberships y ON x.space_id = y.space_id
         WHERE x.user_id = ? AND y.user_id = ? AND (x.expires_at IS NULL OR x.expires_at > ?) AND (y.expires_at IS NULL OR y.expires_at > ?) LIMIT 1`,
      )
      .get(a, b, now, now) !== undefined
  );
}

// Whom one can look up (a profile, what they share): oneself, people one has
// a friendship or a request with, and people met in a space. Anyone else is
// "not found", so person ids reveal nothing.
export function mayLookUp(db: Database, me: number, other: number, now: number): boolean {
  return other === me || friendState(db, me, other) !== '' || shareSpace(db, me, other, now);
}
