// What connected providers show on a person's profile card: the Spotify
// track they listen to and their open GitHub pull requests, each only while
// the connection holds and the person chose to share it. The local service's
// providers are simulated, so what "Spotify" and "GitHub" report is stored
// here and set by a developer through /dev/providers/ (routes/devProviders.ts).
import type { Database } from 'better-sqlite3';
import type { ProviderId } from '@zarn/contract';
import { connection } from './connections';

// The page's side reads these fields (web/foundation/src/providers/panels.tsx);
// the contract module does not type this answer.
export interface ProfileTrack {
  readonly id: string;
  readonly name: string;
  readonly artists: readonly { readonly name: string }[];
}

export interface ProfilePull {
  readonly number: number;
  readonly title: string;
  readonly html_url: string;
}

export interface ProviderProfileResponse {
  readonly track: ProfileTrack | null;
  readonly pulls: readonly ProfilePull[];
}

// Spotify ids are base-62; the page links only ids of this shape.
export const TRACK_ID_SHAPE = /^[A-Za-z0-9]{1,64}$/u;
export const TRACK_NAME_MAX = 200;
export const ARTISTS_MAX = 10;
export const ARTIST_NAME_MAX = 100;
// GitHub's own limits: an owner of up to 39 letters, digits and inner
// hyphens, a repository name of up to 100 letters, digits, ".", "-", "_".
export const REPOSITORY_SHAPE = /^[A-Za-z0-9](?:[A-Za-z0-9-]{0,37}[A-Za-z0-9])?\/(?!\.\.?$)[A-Za-z0-9._-]{1,100}$/u;
export const PULL_TITLE_MAX = 256;
export const PULL_NUMBER_MAX = 1_000_000_000;
// A card has room for a few; the most recently updated come first.
export const PROFILE_PULLS_MAX = 10;

export const pullAddress = (repository: string, number: number): string => `https://github.com/${repository}/pull/${String(number)}`;

export function trackOf(db: Database, userId: number): ProfileTrack | null {
  const row = db.prepare('SELECT track_id, name, artists FROM provider_tracks WHERE user_id = ?').get(userId) as
    { track_id: string; name: string; artists: string } | undefined;
  if (!row) return null;
  const artists = JSON.parse(row.artists) as string[];
  return { id: row.track_id, name: row.name, artists: artists.map((name) => ({ name })) };
}

export function setTrack(
  db: Database,
  userId: number,
  track: { readonly id: string; readonly name: string; readonly artists: readonly string[] },
  now: number,
): void {
  db.prepare(
    `INSERT INTO provider_tracks (user_id, track_id, name, artists, updated_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (user_id) DO UPDATE SET track_id = excluded.track_id, name = excluded.name, artists = excluded.artists, updated_at = excluded.updated_at`,
  ).run(userId, track.id, track.name, JSON.stringify(track.artists), now);
}

export function clearTrack(db: Database, userId: number): void {
  db.prepare('DELETE FROM provider_tracks WHERE user_id = ?').run(userId);
}

export interface StoredPull {
  readonly id: number;
  readonly repository: string;
  readonly number: number;
  readonly title: string;
}

export function pullsOf(db: Database, userId: number, limit = 500): StoredPull[] {
  return db
    .prepare('SELECT id, repository, number, title FROM provider_pulls WHERE user_id = ? ORDER BY updated_at DESC, id DESC LIMIT ?')
    .all(userId, limit) as StoredPull[];
}

// Opens a pull request, or retitles the one with that repository and
// number; `created` tells which.
export function savePull(db: Database, userId: number, pull: Omit<StoredPull, 'id'>, now: number): { id: number; created: boolean } {
  return db.transaction(() => {
    const held = db
      .prepare('SELECT id FROM provider_pulls WHERE user_id = ? AND repository = ? AND number = ?')
      .pluck()
      .get(userId, pull.repository, pull.number) as number | undefined;
    if (held !== undefined) {
      db.prepare('UPDATE provider_pulls SET title = ?, updated_at = ? WHERE id = ?').run(pull.title, now, held);
      return { id: held, created: false };
    }
    const made = db
      .prepare('INSERT INTO provider_pulls (user_id, repository, number, title, updated_at) VALUES (?, ?, ?, ?, ?)')
      .run(userId, pull.repository, pull.number, pull.title, now);
    return { id: Number(made.lastInsertRowid), created: true };
  })();
}

// Closes (merges) a pull request: it is no longer open.
export function dropPull(db: Database, userId: number, id: number): boolean {
  return db.prepare('DELETE FROM provider_pulls WHERE id = ? AND user_id = ?').run(id, userId).changes === 1;
}

// Shared: connected, the grant still valid, and `share` switched on.
function sharing(db: Database, userId: number, provider: ProviderId, now: number): boolean {
  const held = connection(db, userId, provider);
  return held !== null && held.expiresAt > now && held.settings.share === true;
}

export function providerProfile(db: Database, userId: number, now: number): ProviderProfileResponse {
  const track = sharing(db, userId, 'spotify', now) ? trackOf(db, userId) : null;
  const pulls = sharing(db, userId, 'github', now)
    ? pullsOf(db, userId, PROFILE_PULLS_MAX).map((pull) => ({
        number: pull.number,
        title: pull.title,
        html_url: pullAddress(pull.repository, pull.number),
      }))
    : [];
  return { track, pulls };
}
