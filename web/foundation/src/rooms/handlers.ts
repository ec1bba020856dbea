// Rooms: access and locks, knocks, how many are in each room, objects,
// the office's name and the desktop desk check.
import { sendPageEvent } from '../events/pageEvents';
import type { HandlerTable } from '../session/context';
import { choice, counts, flag, indices, int, text } from '../session/read';

const KNOCK_TEXTS = { ok: 'knock.ok', no: 'knock.no', empty: 'knock.empty', wait: 'knock.wait' } as const;

export const roomsHandlers = {
  deny: (ctx, message) => {
    const locked = indices(message.lk);
    ctx.world.applyDeny({ t: 'deny', d: indices(message.d), lk: locked });
    ctx.store.patch({ locked });
  },

  ac: (ctx, message) => {
    ctx.store.patch({ areaCounts: counts(message.c) });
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
    ctx.alerts.notify(state, ctx.t('knock.notify', { area }), ctx.t('door.request', { name: text(message.n), area }));
  },

  knr: (ctx, message) => {
    const key = choice(KNOCK_TEXTS, message.st);
    if (key) ctx.store.toast(ctx.t(key, { area: text(message.a) }));
  },

  obj: (ctx, message) => {
    ctx.store.patch({ object: { k: text(message.k), l: text(message.l), d: text(message.d) } });
  },

  office: (ctx, message) => {
    const name = text(message.n);
    if (name === '') return;
    const { space } = ctx.store.get();
    ctx.store.patch({ office: name, space: { ...space, name } });
    ctx.loadSpaces();
  },

  desk_check: (_ctx, message) => {
    sendPageEvent('zarn:desktop-desk', { t: 'desk_check', id: int(message.id), at: flag(message.at) });
  },
} satisfies HandlerTable;
