// The schema, as an ordered list of migrations: version i + 1 at index i.
// Append new ones at the end; a migration that has run anywhere is never
// edited, since databases record it by version and name.
import type { Database } from 'better-sqlite3';

export interface Migration {
  readonly version: number;
  readonly name: string;
  // SQL text, or a function for steps that need more than one statement's
  // worth of logic.
  readonly up: string | ((db: Database) => void);
}

// No feature stores anything yet; the first tables come with accounts.
export const migrations: readonly Migration[] = [];
