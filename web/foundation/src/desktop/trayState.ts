// The tray menu mirrors the office: eight flags the page sends to the host
// whenever they change (packed into bits so a change is one comparison).
import type { AppState } from '../store/appStore';

export interface TrayState {
  readonly ready: boolean;
  readonly available: boolean;
  readonly micOn: boolean;
  readonly camOn: boolean;
  readonly needConsent: boolean;
  readonly micEnabled: boolean;
  readonly camEnabled: boolean;
  readonly russian: boolean;
}

export const TRAY_FIELDS = ['ready', 'available', 'micOn', 'camOn', 'needConsent', 'micEnabled', 'camEnabled', 'russian'] as const;

// A call is live, or the own loudspeaker broadcast is.
export function mediaLive(state: AppState): boolean {
  return state.conv?.state === 'live' || (state.spotlight?.me === true && state.spotlight.state === 'live');
}

export function trayState(state: AppState, lang: string): TrayState {
  const ready = state.phase === 'play' && state.ready;
  const live = mediaLive(state);
  const micEnabled = ready && state.mediaAvailable;
  return {
    ready,
    available: state.status === 'available',
    micOn: live ? state.mic : state.micWant,
    camOn: live ? state.cam : state.camWant,
    needConsent: state.mediaAvailable && !state.consent,
    micEnabled,
    camEnabled: micEnabled && !state.settings.audioOnly,
    russian: lang === 'ru',
  };
}

export function packTrayState(tray: TrayState): number {
  return TRAY_FIELDS.reduce((bits, field, i) => (tray[field] ? bits | (1 << i) : bits), 0);
}

export interface TrayWindow {
  readonly ipc?: { readonly postMessage?: unknown };
  readonly top: unknown;
}

// Sends the record without "cmd" when the bridge exists and this is the top
// window; no capabilities flag is needed for it.
export function postTrayState(win: TrayWindow, tray: TrayState): boolean {
  const post = win.ipc?.postMessage;
  if (typeof post !== 'function' || win.top !== win) return false;
  post.call(win.ipc, JSON.stringify(Object.fromEntries(TRAY_FIELDS.map((f) => [f, tray[f]]))));
  return true;
}

// Keeps the host's copy current: recomputed on every store change and on
// every change of the document's language, sent only when it differs.
export class TrayStateBridge {
  private last = -1;

  constructor(
    private readonly win: TrayWindow,
    private readonly state: () => AppState,
    private readonly lang: () => string,
  ) {}

  update = (): void => {
    const tray = trayState(this.state(), this.lang());
    const packed = packTrayState(tray);
    if (packed === this.last) return;
    if (postTrayState(this.win, tray)) this.last = packed;
  };
}
