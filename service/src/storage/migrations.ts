// The schema, as an ordered list of migrations: version i + 1 at index i.
// Append new ones at the end; a migration that has run anywhere is never
// edited, since databases record it by version and name.
//
// Times are epoch milliseconds. Secrets (passwords, session tokens, e-mail
// codes, invitation tokens, provider receipts) are stored only as hashes.
import type { Database } from 'better-sqlite3';

export interface Migration {
  readonly version: number;
  readonly name: string;
  // SQL text, or a function for steps that need more than one statement's
  // worth of logic.
  readonly up: string | ((db: Database) => void);
}

const ACCOUNTS = `
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  -- account: e-mail and password; guest: came in by a guest invitation;
  -- quick: came in by quick entry (answered without a kind).
  kind TEXT NOT NULL CHECK (kind IN ('account', 'guest', 'quick')),
  email TEXT UNIQUE,
  password TEXT,
  name TEXT NOT NULL,
  avatar TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(avatar)),
  locale TEXT CHECK (locale IN ('en', 'ru')),
  created_at INTEGER NOT NULL,
  CHECK ((kind = 'account') = (email IS NOT NULL AND password IS NOT NULL))
) STRICT;

CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
) STRICT;
CREATE INDEX sessions_by_user ON sessions (user_id);

-- One live code per address and purpose. The row outlives the code
-- (keep_until) so that a resend can reuse a registration's name and avatar.
CREATE TABLE email_codes (
  email TEXT NOT NULL,
  purpose TEXT NOT NULL CHECK (purpose IN ('register', 'reset')),
  code_salt BLOB NOT NULL,
  code_hash BLOB NOT NULL,
  sent_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  keep_until INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  -- reset: the account (NULL when the address has none); register: the guest
  -- or quick-entry user who registers itself, if any.
  user_id INTEGER REFERENCES users (id) ON DELETE SET NULL,
  name TEXT,
  avatar TEXT CHECK (avatar IS NULL OR json_valid(avatar)),
  PRIMARY KEY (email, purpose)
) STRICT;

-- Letters sent per address, for the hourly cap.
CREATE TABLE mail_sends (
  email TEXT NOT NULL,
  sent_at INTEGER NOT NULL
) STRICT;
CREATE INDEX mail_sends_by_email ON mail_sends (email, sent_at);
`;

const SPACES = `
CREATE TABLE spaces (
  id INTEGER PRIMARY KEY,
  slug TEXT NOT NULL UNIQUE CHECK (length(slug) BETWEEN 1 AND 40),
  name TEXT NOT NULL,
  icon TEXT NOT NULL DEFAULT '',
  created_by INTEGER REFERENCES users (id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL
) STRICT;
CREATE INDEX spaces_by_creator ON spaces (created_by);

CREATE TABLE memberships (
  space_id INTEGER NOT NULL REFERENCES spaces (id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('member', 'admin', 'guest')),
  joined_at INTEGER NOT NULL,
  -- Guests only: the end of the guest pass.
  expires_at INTEGER,
  PRIMARY KEY (space_id, user_id)
) STRICT;
CREATE INDEX memberships_by_user ON memberships (user_id);

CREATE TABLE invites (
  id INTEGER PRIMARY KEY,
  space_id INTEGER NOT NULL REFERENCES spaces (id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  role TEXT NOT NULL CHECK (role IN ('member', 'admin', 'guest')),
  max_uses INTEGER NOT NULL CHECK (max_uses >= 1),
  uses INTEGER NOT NULL DEFAULT 0,
  created_by INTEGER REFERENCES users (id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  revoked_at INTEGER
) STRICT;

-- What a door granted a person who is not a member of the space behind it:
-- joining it, looking around as a guest, or both, for a while.
CREATE TABLE door_passes (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  space_id INTEGER NOT NULL REFERENCES spaces (id) ON DELETE CASCADE,
  can_join INTEGER NOT NULL CHECK (can_join IN (0, 1)),
  can_visit INTEGER NOT NULL CHECK (can_visit IN (0, 1)),
  expires_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, space_id)
) STRICT;

-- The office map of a space, as the JSON map record the page draws.
CREATE TABLE maps (
  space_id INTEGER PRIMARY KEY REFERENCES spaces (id) ON DELETE CASCADE,
  map TEXT NOT NULL CHECK (json_valid(map)),
  updated_at INTEGER NOT NULL
) STRICT;
`;

const FRIENDS = `
-- A row says from_id wants to be (or is) friends with to_id; both directions
-- present means friends.
CREATE TABLE friendships (
  from_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  to_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (from_id, to_id),
  CHECK (from_id <> to_id)
) STRICT;
CREATE INDEX friendships_by_target ON friendships (to_id);
`;

const PROVIDERS = `
CREATE TABLE provider_connections (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  provider TEXT NOT NULL CHECK (provider IN ('google', 'spotify', 'github')),
  label TEXT NOT NULL,
  settings TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(settings)),
  connected_at INTEGER NOT NULL,
  -- When the provider's grant runs out and the user must connect again.
  expires_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, provider)
) STRICT;

-- An authorisation in progress: the page holds the receipt, the consent page
-- the state; the stage moves from pending to authorized or denied.
CREATE TABLE provider_flows (
  receipt_hash TEXT PRIMARY KEY,
  state_hash TEXT NOT NULL UNIQUE,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  provider TEXT NOT NULL CHECK (provider IN ('google', 'spotify', 'github')),
  stage TEXT NOT NULL CHECK (stage IN ('pending', 'authorized', 'denied')),
  label TEXT,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
) STRICT;

-- The simulated calendar behind the Google connection.
CREATE TABLE calendar_events (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  starts_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL
) STRICT;
CREATE INDEX calendar_events_by_user ON calendar_events (user_id, starts_at);

-- Reminders a device has shown, so they are not handed out again.
CREATE TABLE reminder_acks (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  device TEXT NOT NULL,
  receipt TEXT NOT NULL,
  acked_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, device, receipt)
) STRICT;
`;

const REALTIME = `
-- Office and conversation chat. conv_key names the conversation for scope
-- 'g' and is NULL for the office chat.
CREATE TABLE chat_messages (
  id INTEGER PRIMARY KEY,
  space_id INTEGER NOT NULL REFERENCES spaces (id) ON DELETE CASCADE,
  scope TEXT NOT NULL CHECK (scope IN ('o', 'g')),
  conv_key TEXT,
  user_id INTEGER REFERENCES users (id) ON DELETE SET NULL,
  author_name TEXT NOT NULL,
  text TEXT NOT NULL,
  mentions TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(mentions)),
  reply_to INTEGER,
  reply_author INTEGER,
  created_at INTEGER NOT NULL,
  CHECK ((scope = 'g') = (conv_key IS NOT NULL))
) STRICT;
CREATE INDEX chat_messages_by_space ON chat_messages (space_id, scope, id);

-- Technical events uploaded by pages (no conversation content).
CREATE TABLE diagnostics (
  id INTEGER PRIMARY KEY,
  log_id TEXT NOT NULL,
  user_id INTEGER REFERENCES users (id) ON DELETE SET NULL,
  build TEXT NOT NULL,
  event TEXT NOT NULL,
  seq INTEGER NOT NULL,
  at INTEGER NOT NULL,
  data TEXT NOT NULL CHECK (json_valid(data)),
  received_at INTEGER NOT NULL,
  UNIQUE (log_id, seq)
) STRICT;
CREATE INDEX diagnostics_by_time ON diagnostics (received_at);
`;

const PROVIDER_PANELS = `
-- What the simulated Spotify says a user is listening to: one track or none.
CREATE TABLE provider_tracks (
  user_id INTEGER PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  track_id TEXT NOT NULL,
  name TEXT NOT NULL,
  artists TEXT NOT NULL CHECK (json_valid(artists)),
  updated_at INTEGER NOT NULL
) STRICT;

-- The simulated GitHub's open pull requests by a user; one row per
-- repository and number.
CREATE TABLE provider_pulls (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  repository TEXT NOT NULL,
  number INTEGER NOT NULL CHECK (number >= 1),
  title TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (user_id, repository, number)
) STRICT;
`;

export const migrations: readonly Migration[] = [
  { version: 1, name: 'accounts', up: ACCOUNTS },
  { version: 2, name: 'spaces', up: SPACES },
  { version: 3, name: 'friends', up: FRIENDS },
  { version: 4, name: 'providers', up: PROVIDERS },
  { version: 5, name: 'realtime', up: REALTIME },
  { version: 6, name: 'provider panels', up: PROVIDER_PANELS },
];
