// The shape of the page store. The store itself owns only the page's phase,
// its notice and toast, and the saved settings and preferences; each page
// feature adds its own fields in its feature.ts (an `interface AppState`
// in `declare module '../store/appState'`), and its initial values there.
import type { Prefs, Settings } from './records';
import type { Phase } from './types';

export interface AppState {
  readonly phase: Phase;
  // The entry screen's notice (why the visit ended).
  readonly notice: string;
  readonly toast: string;
  readonly settings: Settings;
  readonly prefs: Prefs;
}
