// The service's one storage layer: a SQLite file in the data directory,
// brought up to date by the ordered migrations at start-up. Every feature
// uses this handle and bound parameters only.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import BetterSqlite3, { type Database } from 'better-sqlite3';
import { migrations as serviceMigrations, type Migration } from './migrations';

export const DATABASE_FILE = 'zarn.sqlite';

export class MigrationError extends Error {}

function checkMigrationList(list: readonly Migration[]): void {
  list.forEach((migration, i) => {
    if (migration.version !== i + 1) {
      throw new MigrationError(`migration ${JSON.stringify(migration.name)} has version ${migration.version}, expected ${i + 1}`);
    }
  });
}

// Applies the migrations not yet recorded, each in its own transaction with
// its bookkeeping row, and returns the versions it applied.
export function migrate(db: Database, list: readonly Migration[]): number[] {
  checkMigrationList(list);
  db.exec(`CREATE TABLE IF NOT EXISTS schema_migrations (
    version INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    applied_at TEXT NOT NULL
  ) STRICT`);
  const applied = db.prepare('SELECT version, name FROM schema_migrations ORDER BY version').all() as {
    version: number;
    name: string;
  }[];
  for (const row of applied) {
    const known = list[row.version - 1];
    if (!known) {
      throw new MigrationError(
        `the database has migration ${row.version} (${row.name}), which this service does not know; it was written by a newer service`,
      );
    }
    if (known.name !== row.name) {
      throw new MigrationError(
        `migration ${row.version} is ${JSON.stringify(row.name)} in the database but ${JSON.stringify(known.name)} here`,
      );
    }
  }
  const record = db.prepare('INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)');
  const done: number[] = [];
  for (const migration of list.slice(applied.length)) {
    db.transaction(() => {
      if (typeof migration.up === 'string') db.exec(migration.up);
      else migration.up(db);
      record.run(migration.version, migration.name, new Date().toISOString());
    })();
    done.push(migration.version);
  }
  return done;
}

export function openDatabase(dataDir: string, list: readonly Migration[] = serviceMigrations): Database {
  mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  const db = new BetterSqlite3(join(dataDir, DATABASE_FILE));
  try {
    db.pragma('journal_mode = WAL');
    // Every commit reaches the disk before it returns, so what a person was
    // told succeeded (a chat message sent, an account made, an invitation)
    // survives a power loss too, not only a killed process.
    db.pragma('synchronous = FULL');
    db.pragma('foreign_keys = ON');
    db.pragma('busy_timeout = 5000');
    migrate(db, list);
  } catch (error) {
    db.close();
    throw error;
  }
  return db;
}
