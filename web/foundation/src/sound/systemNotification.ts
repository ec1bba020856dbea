// System notifications: only while the page is hidden, when the user turned
// them on, the quiet rule does not hold, and the browser allows them. They
// are silent (the page plays its own cues) and tagged by title, so a repeat
// replaces the one before; a click brings the page back.
import type { AppState } from '../store/appStore';

export interface NotificationEnv {
  readonly hidden: () => boolean;
  readonly Notification: typeof Notification | undefined;
  readonly focus: () => void;
}

function browserEnv(): NotificationEnv {
  return {
    hidden: () => document.visibilityState === 'hidden',
    Notification: typeof Notification === 'undefined' ? undefined : Notification,
    focus: () => {
      window.focus();
    },
  };
}

export function showSystemNotification(
  state: AppState,
  quiet: boolean,
  title: string,
  body: string,
  env: NotificationEnv = browserEnv(),
): boolean {
  const Native = env.Notification;
  if (!env.hidden() || !state.settings.notify || quiet || !Native || Native.permission !== 'granted') return false;
  try {
    const shown = new Native(title, { body, silent: true, tag: `slatebay-${title}` });
    shown.onclick = () => {
      env.focus();
      shown.close();
    };
    return true;
  } catch {
    // Some browsers only allow notifications from a service worker.
    return false;
  }
}
