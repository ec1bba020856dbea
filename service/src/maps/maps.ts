// The office map of each space, kept as the JSON map record the page draws.
import type { Database } from 'better-sqlite3';

export function loadMap(db: Database, spaceId: number): unknown {
  const text = db.prepare('SELECT map FROM maps WHERE space_id = ?').pluck().get(spaceId) as string | undefined;
  return text === undefined ? null : (JSON.parse(text) as unknown);
}

export function saveMap(db: Database, spaceId: number, map: unknown, now: number): void {
  db.prepare(
    `INSERT INTO maps (space_id, map, updated_at) VALUES (?, ?, ?)
     ON CONFLICT (space_id) DO UPDATE SET map = excluded.map, updated_at = excluded.updated_at`,
  ).run(spaceId, JSON.stringify(map), now);
}
