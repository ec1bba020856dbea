// Activities and page-wide notices: games, room activities, calendar
// reminders, recordings, providers and the hub.
import { sendPageEvent } from '../events/pageEvents';
import type { HandlerTable } from '../session/context';
import { int, num, text } from '../session/read';

export const REMINDER_TOAST_MS = 9000;

export const activitiesHandlers = {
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
    void ctx.claimEventStart(int(message.id)).then((mine) => {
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
} satisfies HandlerTable;
