// Office and conversation chat in SQLite: what `c` broadcasts and what the
// next hello's history holds.
import type { Database } from 'better-sqlite3';
import type { ChatRecord } from '@zarn/contract';

/** Office messages a hello carries, the newest ones. */
export const HISTORY_LIMIT = 100;

export interface NewChat {
  readonly spaceId: number;
  readonly scope: 'o' | 'g';
  readonly convKey: string | null;
  readonly userId: number;
  readonly name: string;
  readonly text: string;
  readonly mentions: readonly number[];
  readonly reply: number | null;
  readonly replyAuthor: number | null;
  readonly at: number;
}

export function saveChat(db: Database, chat: NewChat): number {
  const result = db
    .prepare(
      `INSERT INTO chat_messages (space_id, scope, conv_key, user_id, author_name, text, mentions, reply_to, reply_author, created_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(
      chat.spaceId,
      chat.scope,
      chat.convKey,
      chat.userId,
      chat.name,
      chat.text,
      JSON.stringify(chat.mentions),
      chat.reply,
      chat.replyAuthor,
      chat.at,
    );
  return Number(result.lastInsertRowid);
}

/** The author of message `id` when it belongs to the same chat (space, scope, conversation), else null. */
export function replyTarget(db: Database, spaceId: number, scope: 'o' | 'g', convKey: string | null, id: number): number | null {
  const row = db
    .prepare('SELECT user_id FROM chat_messages WHERE id = ? AND space_id = ? AND scope = ? AND conv_key IS ?')
    .get(id, spaceId, scope, convKey) as { user_id: number | null } | undefined;
  return row ? (row.user_id ?? 0) : null;
}

interface Row {
  id: number;
  user_id: number | null;
  author_name: string;
  text: string;
  mentions: string;
  reply_to: number | null;
  reply_author: number | null;
  created_at: number;
}

export function chatRecord(row: Row, withName: boolean): ChatRecord {
  const record: ChatRecord = { id: row.id, sc: 'o', f: row.user_id ?? 0, x: row.text, ts: row.created_at };
  if (withName) record.n = row.author_name;
  const mentions = JSON.parse(row.mentions) as number[];
  if (mentions.length > 0) record.mentions = mentions;
  if (row.reply_to !== null) {
    record.reply = row.reply_to;
    if (row.reply_author !== null) record.replyAuthor = row.reply_author;
  }
  return record;
}

/** The office chat's latest messages, oldest first, with the senders' names. */
export function officeHistory(db: Database, spaceId: number, limit = HISTORY_LIMIT): ChatRecord[] {
  const rows = db
    .prepare(
      `SELECT id, user_id, author_name, text, mentions, reply_to, reply_author, created_at FROM chat_messages
       WHERE space_id = ? AND scope = 'o' ORDER BY id DESC LIMIT ?`,
    )
    .all(spaceId, limit) as Row[];
  return rows.reverse().map((row) => chatRecord(row, true));
}
