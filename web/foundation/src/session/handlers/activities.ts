// Shared activities and page-wide notices: physical whiteboards, games,
// room activities, calendar reminders, recordings, providers, the hub and
// the desktop desk check.
import type { BoardMessage } from '../../contract/protocol';
import { sendPageEvent } from '../../events/pageEvents';
import type { HandlerTable } from '../context';
import { flag, int, num, text } from '../read';

export const REMINDER_TOAST_MS = 9000;

const BOARD_OPS: ReadonlySet<string> = new Set(['state', 'draw', 'del', 'clear', 'closed']);

export const activityHandlers = {
  // The board feature reads the strokes; here only which board is open.
  wb: (ctx, message) => {
    const op = text(message.op);
    if (!BOARD_OPS.has(op)) return;
    const key = text(message.bk);
    if (op === 'state' && key !== '') ctx.store.patch({ boardKey: key });
    else if (op === 'closed') ctx.store.patch({ boardKey: '' });
    ctx.features.board?.(message as BoardMessage);
  },

  gt: (ctx, message) => {
    const id = int(message.id);
    if (id > 0) ctx.features.reloadGameTable?.(id);
  },

  games: (ctx) => {
    ctx.features.reloadGames?.();
  },

  tg: (ctx, message) => {
    const kind = text(message.k);
    ctx.features.reloadTogether?.(kind);
    if (kind === 'music-library') sendPageEvent('zarn:music-library');
  },

  evt: (ctx, message) => {
    const at = num(message.at);
    const title = text(message.title);
    if (!ctx.store.get().settings.calendarReminders || at <= 0) return;
    void ctx.claimEventDelivery(`${int(message.id)}:${at}`).then((mine) => {
      const state = ctx.store.get();
      if (!mine || !state.settings.calendarReminders) return;
      const minutes = Math.max(0, Math.round((at * 1000 - ctx.now()) / 60_000));
      const line = ctx.t('event.reminder', { title, n: minutes });
      ctx.store.toast(line, REMINDER_TOAST_MS);
      ctx.alerts.cue(state, 'wave');
      ctx.alerts.notify(state, line, ctx.t('notify.open'));
    });
  },

  recording: () => {
    sendPageEvent('zarn:recording-changed');
  },

  provider_changed: () => {
    sendPageEvent('zarn:provider-change');
  },

  experience: (ctx) => {
    ctx.features.reloadExperience?.();
  },

  desk_check: (_ctx, message) => {
    sendPageEvent('zarn:desktop-desk', { t: 'desk_check', id: int(message.id), at: flag(message.at) });
  },
} satisfies HandlerTable;
