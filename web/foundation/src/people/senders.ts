// What the member tells the service about themselves: status, note, media
// consent, nearby preferences, the foreground application, emotes, the hand
// and waves.
import { checkNote, NOTE_MAX, type Status } from '@zarn/contract';
import type { SenderContext } from '../session/context';
import { nearbyMessage } from './nearby';

export const HAND_TOGGLE_MS = 1000;
export const ACTIVITY_REPEAT_MS = 20_000;

export const STATUSES: readonly Status[] = ['available', 'busy', 'away', 'invisible'];

function setStatus(ctx: SenderContext, status: Status): boolean {
  ctx.diagnostics.record('status', { status: STATUSES.indexOf(status) });
  ctx.state.autoAway = false;
  ctx.store.patch({ status });
  return ctx.send({ t: 'st', v: status });
}

function hand(ctx: SenderContext, raise: boolean): boolean {
  ctx.state.handWanted = { value: raise, at: ctx.now() };
  return ctx.send({ t: 'hand', b: raise });
}

export function stopActivity(state: SenderContext['state']): void {
  if (state.activityTimer !== undefined) clearInterval(state.activityTimer);
  state.activityTimer = undefined;
  state.activity = '';
}

export const peopleSenders = {
  setStatus,
  setConsent: (ctx: SenderContext, consent: boolean): boolean => {
    ctx.diagnostics.record('consent', { code: consent ? 1 : 0 });
    ctx.store.patch({ consent });
    return ctx.send({ t: 'consent', b: consent });
  },
  // Kept for the next greetings too; an empty note clears it. A note the
  // service would refuse is neither kept nor sent: the member is told why.
  note: (ctx: SenderContext, value: string): boolean => {
    const checked = checkNote(value);
    if ('refused' in checked) {
      ctx.store.toast(ctx.t(checked.refused === 'long' ? 'note.tooLong' : 'note.control', { max: NOTE_MAX }));
      return false;
    }
    ctx.page.writeNote(checked.note);
    return ctx.send({ t: 'note', text: checked.note });
  },
  // The nearby preferences and whether the page is in the background.
  syncNearby: (ctx: SenderContext): boolean => ctx.send(nearbyMessage(ctx.store.get().nearbyPrefs, ctx.background())),
  // The desktop foreground application; repeated while one is reported.
  reportActivity: (ctx: SenderContext, activity: string): boolean => {
    const { state } = ctx;
    stopActivity(state);
    state.activity = activity;
    if (activity !== '') {
      state.activityTimer = setInterval(() => {
        ctx.send({ t: 'activity', v: state.activity });
      }, ACTIVITY_REPEAT_MS);
    }
    return ctx.send({ t: 'activity', v: activity });
  },
  emote: (ctx: SenderContext, n: number): void => {
    ctx.world?.emote(n);
  },
  hand,
  // Within a second of the last request the wanted value is inverted; later
  // the roster's flag is.
  toggleHand: (ctx: SenderContext): boolean => {
    const wanted = ctx.state.handWanted;
    const { roster, meId } = ctx.store.get();
    const raised = wanted && ctx.now() - wanted.at < HAND_TOGGLE_MS ? wanted.value : roster.get(meId)?.h === 1;
    return hand(ctx, !raised);
  },
  wave: (ctx: SenderContext, id: number): boolean => ctx.send({ t: 'wave', id }),
};
