// People: the roster, waves, knocks, conversations, the loudspeaker and
// nearby listening. Media rooms are the media feature's; here the store
// follows the messages.
import type { ConversationJoin, NearMessage, PersonRecord, ServerMessageOf, SpotOn } from '../../contract/protocol';
import type { PersonRecord as StorePerson, Status } from '../../store/types';
import type { HandlerTable, Received, SessionContext } from '../context';
import { cancelMediaRetry } from '../mediaRetry';
import { choice, flag, int, personIds, records, text } from '../read';

export const WAVE_CARD_MS = 20_000;

const WAVE_TEXTS = { ok: 'wave.ok', busy: 'wave.busy', away: 'wave.away', offline: 'wave.offline' } as const;
const KNOCK_TEXTS = { ok: 'knock.ok', no: 'knock.no', empty: 'knock.empty', wait: 'knock.wait' } as const;
const NEAR_OPS: ReadonlySet<string> = new Set(['listen', 'publish', 'stop']);

const STATUSES: ReadonlySet<string> = new Set(['available', 'busy', 'away', 'invisible', 'offline']);

// A person record as the store keeps it; null when it has no id or name.
export function personOf(raw: Readonly<Record<string, unknown>>): PersonRecord | null {
  const id = int(raw['id']);
  if (id <= 0 || typeof raw['n'] !== 'string') return null;
  const status = raw['s'];
  return { ...(raw as unknown as PersonRecord), id, s: typeof status === 'string' && STATUSES.has(status) ? (status as PersonRecord['s']) : 'available' };
}

export function peopleOf(value: unknown): PersonRecord[] {
  return records(value)
    .map(personOf)
    .filter((person): person is PersonRecord => person !== null);
}

function nameOf(ctx: SessionContext, id: number): string {
  return ctx.store.get().roster.get(id)?.n ?? '';
}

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
  const chatKey = repeat && typeof current['chatKey'] === 'number' ? current['chatKey'] : (state.chatKeys += 1);
  const join: ConversationJoin = {
    t: 'conv',
    op: 'join',
    k: text(message.k),
    area: text(message.area),
    meeting: flag(message.meeting),
    name: text(message.name),
    m: members,
    room,
    ...(typeof message.tok === 'string' ? { tok: message.tok } : {}),
    ...(typeof message.url === 'string' ? { url: message.url } : {}),
  };
  const credentials = join.tok !== undefined && join.url !== undefined;
  store.patch({
    conv: { kind: join.k, area: join.area, meeting: join.meeting, name: join.name, members, state: credentials ? 'connecting' : 'failed', chatKey },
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

export const peopleHandlers = {
  p: (ctx, message) => {
    const { store, state } = ctx;
    const before = store.get();
    const roster = new Map<number, StorePerson>(before.roster);
    const removed = personIds(message.d);
    const added = peopleOf(message.a);
    for (const id of removed) roster.delete(id);
    let newMember = false;
    for (const person of added) {
      if (!before.roster.has(person.id) && person.r !== 'guest' && person.g === undefined) newMember = true;
      roster.set(person.id, person);
    }
    const patch: { roster: typeof roster; status?: Status } = { roster };
    const own = added.find((person) => person.id === before.meId);
    if (own && own.s !== 'offline' && own.s !== before.status) {
      patch.status = own.s;
      state.autoAway = false;
    }
    if (own && state.handWanted && (own.h === 1) === state.handWanted.value) state.handWanted = null;
    store.patch(patch);
    ctx.world.applyPeople(added, removed);
    if (newMember) ctx.loadDirectory(true);
  },

  wv: (ctx, message) => {
    const id = int(message.from);
    if (id <= 0) return;
    const wave = { id, name: text(message.n) };
    ctx.store.patch({ wave });
    const state = ctx.store.get();
    ctx.alerts.cue(state, 'wave');
    ctx.alerts.notify(state, ctx.t('wave.incoming', { name: wave.name }), ctx.t('notify.open'));
    ctx.later(WAVE_CARD_MS, () => {
      if (ctx.store.get().wave === wave) ctx.store.patch({ wave: null });
    });
  },

  wvr: (ctx, message) => {
    const key = choice(WAVE_TEXTS, message.st);
    if (key) ctx.store.toast(ctx.t(key, { name: nameOf(ctx, int(message.id)) }));
  },

  knk: (ctx, message) => {
    const id = int(message.id);
    if (flag(message.done)) {
      if (ctx.store.get().knock?.['id'] === id) ctx.store.patch({ knock: null });
      return;
    }
    if (id <= 0) return;
    const area = text(message.a);
    ctx.store.patch({ knock: { id, name: text(message.n), area } });
    const state = ctx.store.get();
    ctx.alerts.cue(state, 'knock');
    ctx.alerts.notify(state, ctx.t('knock.notify', { area }), ctx.t('knock.incoming', { name: text(message.n), area }));
  },

  knr: (ctx, message) => {
    const key = choice(KNOCK_TEXTS, message.st);
    if (key) ctx.store.toast(ctx.t(key, { area: text(message.a) }));
  },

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
