import { existsSync } from 'node:fs';
import { join } from 'node:path';
import BetterSqlite3 from 'better-sqlite3';
import { afterEach, describe, expect, it } from 'vitest';
import { DATABASE_FILE, migrate, MigrationError, openDatabase } from '../../src/storage/db';
import type { Migration } from '../../src/storage/migrations';
import { tempDir } from '../testing/helpers';

const temps: { remove: () => void }[] = [];
function dataDir(): string {
  const dir = tempDir();
  temps.push(dir);
  return join(dir.path, 'nested', 'data');
}
afterEach(() => {
  for (const dir of temps.splice(0)) dir.remove();
});

const NOTES: Migration = { version: 1, name: 'notes', up: 'CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL) STRICT' };
// Not idempotent on purpose: running it twice would insert a second row.
const SEED: Migration = {
  version: 2,
  name: 'seed notes',
  up: (db) => {
    db.prepare('INSERT INTO notes (text) VALUES (?)').run('first');
  },
};

describe('openDatabase', () => {
  it('creates the data directory and a WAL database with the service migrations applied', () => {
    const dir = dataDir();
    const db = openDatabase(dir);
    try {
      expect(existsSync(join(dir, DATABASE_FILE))).toBe(true);
      expect(db.pragma('journal_mode', { simple: true })).toBe('wal');
      // 2: FULL, each commit synced to disk.
      expect(db.pragma('synchronous', { simple: true })).toBe(2);
      expect(db.pragma('foreign_keys', { simple: true })).toBe(1);
      const tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'").pluck().all();
      expect(tables).toContain('schema_migrations');
    } finally {
      db.close();
    }
  });

  it('applies pending migrations in order, once, across restarts', () => {
    const dir = dataDir();
    const first = openDatabase(dir, [NOTES]);
    first.close();
    const second = openDatabase(dir, [NOTES, SEED]);
    second.close();
    const third = openDatabase(dir, [NOTES, SEED]);
    try {
      expect(third.prepare('SELECT text FROM notes').pluck().all()).toEqual(['first']);
      expect(third.prepare('SELECT version, name FROM schema_migrations ORDER BY version').all()).toEqual([
        { version: 1, name: 'notes' },
        { version: 2, name: 'seed notes' },
      ]);
    } finally {
      third.close();
    }
  });

  it('rolls a failing migration back whole and keeps the ones before it', () => {
    const dir = dataDir();
    const broken: Migration = {
      version: 2,
      name: 'half done',
      up: (db) => {
        db.exec('CREATE TABLE half (id INTEGER)');
        db.exec('INSERT INTO no_such_table VALUES (1)');
      },
    };
    expect(() => openDatabase(dir, [NOTES, broken])).toThrow(/no_such_table/u);
    const db = new BetterSqlite3(join(dir, DATABASE_FILE));
    try {
      expect(db.prepare("SELECT name FROM sqlite_master WHERE name = 'half'").all()).toEqual([]);
      expect(db.prepare('SELECT version FROM schema_migrations').pluck().all()).toEqual([1]);
    } finally {
      db.close();
    }
  });

  it.each([
    ['a database written by a newer service', [NOTES, SEED], [NOTES], /newer service/u],
    ['a recorded migration under another name', [NOTES], [{ ...NOTES, name: 'renamed' }], /"notes" in the database but "renamed"/u],
  ])('refuses %s', (_what, writtenWith, openedWith, message) => {
    const dir = dataDir();
    openDatabase(dir, writtenWith).close();
    expect(() => openDatabase(dir, openedWith)).toThrow(message);
  });
});

describe('migrate', () => {
  it.each([
    ['a gap', [NOTES, { ...SEED, version: 3 }]],
    ['a list not starting at 1', [{ ...NOTES, version: 0 }]],
    ['a repeated version', [NOTES, { ...SEED, version: 1 }]],
  ])('refuses a migration list with %s before touching the database', (_what, list) => {
    const db = new BetterSqlite3(':memory:');
    try {
      expect(() => migrate(db, list)).toThrow(MigrationError);
      expect(db.prepare("SELECT name FROM sqlite_master WHERE name = 'notes'").all()).toEqual([]);
    } finally {
      db.close();
    }
  });

  it('returns the versions it applied', () => {
    const db = new BetterSqlite3(':memory:');
    try {
      expect(migrate(db, [NOTES])).toEqual([1]);
      expect(migrate(db, [NOTES, SEED])).toEqual([2]);
      expect(migrate(db, [NOTES, SEED])).toEqual([]);
    } finally {
      db.close();
    }
  });
});
