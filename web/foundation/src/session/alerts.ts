// Cue tones and system notifications raised by realtime messages, under the
// user's sound settings and the quiet rule (no alerts while live in a call
// with "quiet in calls" on).
import { playApplause } from '../sound/applause';
import { playCue, type Cue } from '../sound/cueTones';
import { showSystemNotification } from '../sound/systemNotification';
import type { AppState } from '../store/appStore';

export interface SessionAlerts {
  cue(state: AppState, cue: Cue): void;
  // `background`: also while the page is visible but the desktop window is
  // behind others (nearby notices). Returns whether one was shown.
  notify(state: AppState, title: string, body: string, background?: boolean): boolean;
  // The applaud emote's sound (the world checks its setting and the page's visibility).
  applause(state: AppState): void;
}

export function quietRule(state: AppState): boolean {
  if (!state.settings.quietInCall) return false;
  const conv = state.conv;
  const spot = state.spotlight;
  return conv?.['state'] === 'live' || (spot?.['me'] === true && spot['state'] === 'live');
}

export const pageAlerts: SessionAlerts = {
  cue(state, cue) {
    if (!state.settings.sounds || quietRule(state)) return;
    playCue(cue, state.settings.notifyVolume);
  },
  applause(state) {
    playApplause(state.settings.notifyVolume);
  },
  notify(state, title, body, background = false) {
    if (!background) return showSystemNotification(state, quietRule(state), title, body);
    return showSystemNotification(state, quietRule(state), title, body, {
      hidden: () => true,
      Notification: typeof Notification === 'undefined' ? undefined : Notification,
      focus: () => {
        window.focus();
      },
    });
  },
};
