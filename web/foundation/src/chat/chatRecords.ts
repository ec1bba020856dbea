// Chat as the page keeps it: received records converted to the page's own
// shape, the list cut to the last 300, and the de-duplication of messages
// that carry a service id (a reconnect or a second tab must never show a
// message twice).
import type { ChatRecord, ChatScope } from '@zarn/contract';

export const CHAT_LIMIT = 300;
export const SEEN_LIMIT = 1024;

export type ChatItem = {
  // The service id, or a local counter when the message was not saved.
  readonly id: number;
  // The id is the service's.
  readonly canonical: boolean;
  readonly sc: ChatScope;
  readonly from: number;
  readonly to: number;
  readonly text: string;
  // Epoch milliseconds.
  readonly ts: number;
  readonly mentions: readonly number[];
  readonly reply: number;
  readonly replyAuthor: number;
  // Sender name (history only).
  readonly name: string;
};

const SCOPES: ReadonlySet<string> = new Set(['o', 'g', 'd']);

function int(value: unknown): number {
  return typeof value === 'number' && Number.isSafeInteger(value) ? value : 0;
}

function ids(value: unknown): number[] {
  return Array.isArray(value) ? value.filter((id): id is number => typeof id === 'number' && Number.isSafeInteger(id) && id > 0) : [];
}

// Values below 10^12 are epoch seconds.
export function epochMs(ts: unknown): number {
  if (typeof ts !== 'number' || !Number.isFinite(ts) || ts < 0) return 0;
  return ts < 1e12 ? ts * 1000 : ts;
}

// Local ids for messages without a service id.
export class LocalIds {
  private next = 0;

  take(): number {
    this.next += 1;
    return this.next;
  }
}

// null for a record that is not a chat message (no scope, no text).
export function chatItemOf(record: Partial<ChatRecord> | Readonly<Record<string, unknown>>, localIds: LocalIds): ChatItem | null {
  const raw = record as Readonly<Record<string, unknown>>;
  const sc = raw['sc'];
  const text = raw['x'];
  if (typeof sc !== 'string' || !SCOPES.has(sc) || typeof text !== 'string') return null;
  const serverId = raw['id'];
  const canonical = typeof serverId === 'number' && Number.isSafeInteger(serverId) && serverId > 0;
  const name = raw['n'];
  return {
    id: canonical ? serverId : localIds.take(),
    canonical,
    sc: sc as ChatScope,
    from: int(raw['f']),
    to: int(raw['to']),
    text,
    ts: epochMs(raw['ts']),
    mentions: ids(raw['mentions']),
    reply: int(raw['reply']),
    replyAuthor: int(raw['replyAuthor']),
    name: typeof name === 'string' ? name : '',
  };
}

// Office and conversation messages are keyed by own id, space, scope and
// message id; direct messages by own id, "dm" and message id.
export function chatKey(ownId: number, slug: string, scope: ChatScope, id: number): string {
  return scope === 'd' ? `${ownId}:dm:${id}` : `${ownId}:${slug}:${scope}:${id}`;
}

// The keys already seen, at most SEEN_LIMIT, the oldest dropped first.
export class SeenKeys {
  private readonly keys = new Set<string>();

  constructor(private readonly limit: number = SEEN_LIMIT) {}

  // True the first time a key is offered.
  admit(key: string): boolean {
    if (this.keys.has(key)) return false;
    this.keys.add(key);
    if (this.keys.size > this.limit) {
      const oldest = this.keys.values().next();
      if (!oldest.done) this.keys.delete(oldest.value);
    }
    return true;
  }

  get size(): number {
    return this.keys.size;
  }
}

export function appendChat<T>(list: readonly T[], item: T): T[] {
  const next = [...list, item];
  return next.length > CHAT_LIMIT ? next.slice(-CHAT_LIMIT) : next;
}

export function isChatItem(value: unknown): value is ChatItem {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as { sc?: unknown }).sc === 'string' &&
    typeof (value as { canonical?: unknown }).canonical === 'boolean'
  );
}
