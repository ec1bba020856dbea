// Conversations: joining and leaving the media room of a conversation, the
// loudspeaker, nearby listening and coworking. The media rooms themselves
// are the media feature's (SessionFeatures); here the store follows.
import type { ConversationJoin, NearMessage, ServerMessageOf, SpotOn } from '@zarn/contract';
import type { HandlerTable, Received, SessionContext } from '../session/context';
import { flag, int, personIds, text } from '../session/read';
import { cancelMediaRetry } from './mediaRetry';

const NEAR_OPS: ReadonlySet<string> = new Set(['listen', 'publish', 'stop']);

// How far a media room got; the media feature moves it on.
export type MediaState = 'connecting' | 'live' | 'failed';

// The conversation the member is in. `chatKey` tells its chat apart from
// that of an earlier conversation.
export type OpenConversation = {
  readonly kind: string;
  readonly area: string;
  readonly meeting: boolean;
  readonly name: string;
  readonly members: readonly number[];
  readonly state: MediaState;
  readonly chatKey: number;
};

// Someone speaking through the loudspeaker (`me`: the member), to the floor or not.
export type Loudspeaker = {
  readonly id: number;
  readonly name: string;
  readonly me: boolean;
  readonly state: MediaState;
  readonly floor: boolean;
};

function setInConversation(ctx: SessionContext, ids: readonly number[]): void {
  ctx.scene?.setInConversation(ids);
}

function dropConversationChat(ctx: SessionContext): void {
  const chat = ctx.store.get().chat;
  if (chat.some((item) => item['sc'] === 'g')) ctx.store.patch({ chat: chat.filter((item) => item['sc'] !== 'g') });
}

function joinConversation(ctx: SessionContext, message: Received<ServerMessageOf<'conv'>>): void {
  const { store, state } = ctx;
  ctx.diagnostics.record('conversation_join');
  const recovery = state.mediaRecoveryPending;
  state.mediaRecoveryPending = false;
  cancelMediaRetry(state);
  const room = text(message.room);
  const current = store.get().conv;
  const repeat = current !== null && state.chatRoom === room;
  if (!repeat) dropConversationChat(ctx);
  state.chatRoom = room;
  const members = personIds(message.m);
  const chatKey = repeat ? current.chatKey : (state.chatKeys += 1);
  const kind = text(message.k);
  const area = text(message.area);
  const meeting = flag(message.meeting);
  const name = text(message.name);
  const join: ConversationJoin = {
    t: 'conv',
    op: 'join',
    k: kind,
    area,
    meeting,
    name,
    m: members,
    room,
    ...(typeof message.tok === 'string' ? { tok: message.tok } : {}),
    ...(typeof message.url === 'string' ? { url: message.url } : {}),
  };
  const credentials = join.tok !== undefined && join.url !== undefined;
  store.patch({
    conv: { kind, area, meeting, name, members, state: credentials ? 'connecting' : 'failed', chatKey },
  });
  setInConversation(ctx, members);
  if (credentials) ctx.features.joinConversationMedia?.(join, recovery);
}

function leaveConversation(ctx: SessionContext): void {
  const { store, state } = ctx;
  ctx.diagnostics.record('conversation_leave');
  state.mediaRecoveryPending = false;
  cancelMediaRetry(state);
  state.mediaRetryAttempt = 0;
  state.lastMediaRetry = 0;
  state.chatRoom = '';
  ctx.features.leaveConversationMedia?.();
  store.patch({ conv: null });
  dropConversationChat(ctx);
  setInConversation(ctx, []);
}

export const conversationsHandlers = {
  cowork: (ctx, message) => {
    ctx.state.cowork = flag(message.cowork);
  },

  conv: (ctx, message) => {
    if (message.op === 'join') {
      joinConversation(ctx, message);
    } else if (message.op === 'm') {
      const conv = ctx.store.get().conv;
      if (!conv) return;
      const members = personIds(message.m);
      ctx.store.patch({ conv: { ...conv, members } });
      setInConversation(ctx, members);
    } else if (message.op === 'leave') {
      leaveConversation(ctx);
    }
  },

  spot: (ctx, message) => {
    if (message.op === 'off') {
      ctx.features.loudspeaker?.(null);
      ctx.store.patch({ spotlight: null });
      return;
    }
    const on: SpotOn = {
      t: 'spot',
      sid: int(message.sid),
      n: text(message.n),
      me: flag(message.me),
      fl: flag(message.fl),
      ...(typeof message.tok === 'string' ? { tok: message.tok } : {}),
      ...(typeof message.url === 'string' ? { url: message.url } : {}),
      ...(typeof message.room === 'string' ? { room: message.room } : {}),
    };
    ctx.store.patch({ spotlight: { id: on.sid, name: on.n, me: on.me, state: 'connecting', floor: on.fl } });
    ctx.features.loudspeaker?.(on);
  },

  near: (ctx, message) => {
    if (message.op === 'notice') {
      const state = ctx.store.get();
      if (!ctx.background() || state.nearbyPrefs.mode === 'none') return;
      if (!ctx.alerts.notify(state, ctx.t('near.notice'), ctx.t('notify.open'), true)) ctx.store.toast(ctx.t('near.notice'));
      return;
    }
    const op = text(message.op);
    if (!NEAR_OPS.has(op)) return;
    const near: NearMessage = {
      t: 'near',
      op: op as NearMessage['op'],
      room: text(message.room),
      ...(typeof message.url === 'string' ? { url: message.url } : {}),
      ...(typeof message.token === 'string' ? { token: message.token } : {}),
      members: personIds(message.members),
    };
    ctx.features.nearbyRoom?.(near);
  },
} satisfies HandlerTable;
