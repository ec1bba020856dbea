// Chat: office and conversation messages, direct messages and
// announcements. Notices, tones and notifications for chat messages follow
// the chat feature's notification rules (SessionFeatures.chatNotice).
import { sendPageEvent } from '../events/pageEvents';
import type { HandlerTable, SessionContext } from '../session/context';
import { int, records, text } from '../session/read';
import { appendChat, chatItemOf, chatKey, type ChatItem } from './chatRecords';

export const RECORDING_PREFIX = 'zarn-recording:';

// The direct conversation open in the chat view: the peer and the messages
// as the service sent them.
export type DirectThread = {
  readonly peer: number;
  readonly name: string;
  readonly messages: readonly Readonly<Record<string, unknown>>[];
};

// The office or conversation message as the page keeps it, unless its
// service id was seen before.
export function admitChat(ctx: SessionContext, raw: Readonly<Record<string, unknown>>): ChatItem | null {
  const item = chatItemOf(raw, ctx.chatIds);
  if (!item || item.sc === 'd') return null;
  if (item.canonical && !ctx.chatSeen.admit(chatKey(ctx.store.get().meId, ctx.slug(), item.sc, item.id))) return null;
  return item;
}

// The direct conversation list and its unread count.
function loadDirectList(ctx: SessionContext): void {
  ctx.load('/api/dm', (body) => {
    const conversations = records(body['conversations']);
    const dmUnread = conversations.reduce((sum, entry) => sum + Math.max(0, int(entry['unread'])), 0);
    ctx.store.patch({ dms: conversations, dmUnread });
  });
}

function thread(ctx: SessionContext): { peer: number; messages: Record<string, unknown>[] } | null {
  const open = ctx.store.get().dmThread;
  if (!open) return null;
  return { peer: int(open['peer']), messages: records(open['messages']) };
}

export const chatHandlers = {
  c: (ctx, message) => {
    const item = admitChat(ctx, message);
    if (!item) return;
    const state = ctx.store.get();
    const fromOther = item.from !== state.meId;
    ctx.store.patch({ chat: appendChat(state.chat, item), ...(fromOther ? { unread: state.unread + 1 } : {}) });
    if (fromOther) ctx.features.chatNotice?.(item, item.name !== '' ? item.name : (state.roster.get(item.from)?.n ?? ''));
  },

  dm: (ctx, message) => {
    if (typeof message.m !== 'object') return;
    const raw = message.m as unknown as Readonly<Record<string, unknown>>;
    const item = chatItemOf({ ...raw, sc: 'd' }, ctx.chatIds);
    if (!item?.canonical) return;
    const me = ctx.store.get().meId;
    const peer = item.from === me ? item.to : item.from;
    if (item.id <= (ctx.state.dmHidden.get(peer) ?? 0)) return;
    if (!ctx.chatSeen.admit(chatKey(me, ctx.slug(), 'd', item.id))) return;
    const open = thread(ctx);
    const current = ctx.store.get().dmThread;
    if (open?.peer === peer && current) {
      ctx.store.patch({ dmThread: { ...current, messages: [...open.messages, { ...raw }] } });
    }
    if (item.from !== me) ctx.features.chatNotice?.(item, text(message.n));
    if (item.text.startsWith(RECORDING_PREFIX)) sendPageEvent('zarn:recording-received');
    loadDirectList(ctx);
  },

  dmread: (ctx, message) => {
    const peer = int(message.id);
    const open = thread(ctx);
    const current = ctx.store.get().dmThread;
    if (!open || !current || open.peer !== peer) return;
    const me = ctx.store.get().meId;
    ctx.store.patch({ dmThread: { ...current, messages: open.messages.map((m) => (m['f'] === me ? { ...m, read: true } : m)) } });
  },

  dm_hidden: (ctx, message) => {
    const peer = int(message.peer);
    const through = int(message.through);
    if (peer <= 0) return;
    const mark = Math.max(ctx.state.dmHidden.get(peer) ?? 0, through);
    ctx.state.dmHidden.set(peer, mark);
    const open = thread(ctx);
    const current = ctx.store.get().dmThread;
    if (open?.peer === peer && current) {
      ctx.store.patch({ dmThread: { ...current, messages: open.messages.filter((m) => int(m['id']) > mark) } });
    }
    loadDirectList(ctx);
  },

  chatPreferences: (ctx) => {
    ctx.features.reloadChatPolicy?.();
  },

  ann: (ctx, message) => {
    const announcement = { name: text(message.n), text: text(message.x) };
    ctx.store.patch({ announcement });
    const state = ctx.store.get();
    ctx.alerts.cue(state, 'wave');
    ctx.alerts.notify(state, ctx.t('announcement.notify', { name: announcement.name }), announcement.text);
  },
} satisfies HandlerTable;
