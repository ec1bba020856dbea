// People and presence: the roster, emotes, waves and friendships.
import type { PersonRecord } from '@zarn/contract';
import type { HandlerTable, SessionContext } from '../session/context';
import { choice, int, personIds, records, text } from '../session/read';
import type { Status } from '../store/types';
import { loadDirectory, loadFriends } from './loads';

export const WAVE_CARD_MS = 20_000;

const WAVE_TEXTS = { ok: 'wave.ok', busy: 'wave.busy', away: 'wave.away', offline: 'wave.offline' } as const;

const STATUSES: ReadonlySet<string> = new Set(['available', 'busy', 'away', 'invisible', 'offline']);

// A person record as the store keeps it; null when it has no id or name.
export function personOf(raw: Readonly<Record<string, unknown>>): PersonRecord | null {
  const id = int(raw['id']);
  if (id <= 0 || typeof raw['n'] !== 'string') return null;
  const status = raw['s'];
  return {
    ...(raw as unknown as PersonRecord),
    id,
    s: typeof status === 'string' && STATUSES.has(status) ? (status as PersonRecord['s']) : 'available',
  };
}

export function peopleOf(value: unknown): PersonRecord[] {
  return records(value)
    .map(personOf)
    .filter((person): person is PersonRecord => person !== null);
}

function nameOf(ctx: SessionContext, id: number): string {
  return ctx.store.get().roster.get(id)?.n ?? '';
}

export const peopleHandlers = {
  e: (ctx, message) => {
    ctx.world.applyEmote({ t: 'e', id: int(message.id), v: int(message.v) });
  },

  p: (ctx, message) => {
    const { store, state } = ctx;
    const before = store.get();
    const roster = new Map<number, PersonRecord>(before.roster);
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
    if (newMember) loadDirectory(ctx, true);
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

  friend: (ctx, message) => {
    const name = text(message.n);
    if (message.state === 'in') {
      ctx.store.toast(ctx.t('friend.request', { name }));
      ctx.alerts.cue(ctx.store.get(), 'wave');
    } else if (text(message.state) === 'yes') {
      ctx.store.toast(ctx.t('friend.accepted', { name }));
    } else {
      return;
    }
    loadFriends(ctx);
  },
} satisfies HandlerTable;
