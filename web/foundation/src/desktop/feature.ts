// Desktop integration: the tray, the mini view, the foreground app beside
// the name, battery-aware performance and desktop app updates. The rules
// live in integration.ts, started by the office view; here are the store
// slice, the texts and the greeting at every visit start.
import type { PageFeature } from '../PageFeature';
import type { PerformanceProfile } from '../store/records';
import { postToHost } from './hostBridge';
import type { NativePrefs } from './nativePrefs';
import { DEFAULT_POLICY, type DesktopPolicy } from './policy';
import { desktopTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    // The host shows mini mode.
    readonly desktopMini: boolean;
    readonly nativePrefs: NativePrefs | null;
    // The policy of the member and space now in the office.
    readonly desktopPolicy: DesktopPolicy;
    // A profile the page chose for a reason of its own (on battery).
    readonly adaptiveProfile: { readonly profile: PerformanceProfile; readonly reason: string } | null;
    // The member asked to install the pending desktop update when idle.
    readonly updateScheduled: boolean;
    // The update is being installed: the page waits for the host.
    readonly updateApplying: boolean;
  }
}

export const desktopFeature = {
  name: 'desktop',
  texts: desktopTexts,
  initialState: () => ({
    desktopMini: false,
    nativePrefs: null,
    desktopPolicy: DEFAULT_POLICY,
    adaptiveProfile: null,
    updateScheduled: false,
    updateApplying: false,
  }),
  // The host reports its state afresh to every visit.
  listen: () => {
    postToHost('hello');
  },
  raises: ['zarn:desktop-policy', 'zarn:desktop-media-consent'],
} satisfies PageFeature;
