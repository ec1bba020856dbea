// AppStore: one immutable snapshot of the shared page state. A patch makes a
// new snapshot by shallow merge and notifies every subscriber; views select
// what they need.
import { useSyncExternalStore } from 'react';
import type { AppState } from './appState';
import { normaliseAvatar, type Avatar, type Prefs, type Settings } from './records';
import { LOCAL_KEYS, readText, removeKey, writeText } from './storage';

export type { AppState } from './appState';

export const DEFAULT_TOAST_MS = 4000;

type Listener = () => void;

export class AppStore {
  private state: AppState;
  private readonly listeners = new Set<Listener>();
  private toastTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(state: AppState) {
    this.state = state;
  }

  get = (): AppState => this.state;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  patch = (partial: Partial<AppState>): void => {
    this.state = { ...this.state, ...partial };
    for (const listener of [...this.listeners]) listener();
  };

  // Write first, patch after: a failed write leaves the store as it was and
  // the error goes to the caller.
  saveSettings = (partial: Partial<Settings>): void => {
    const settings = { ...this.state.settings, ...partial };
    writeText(LOCAL_KEYS.settings, JSON.stringify(settings));
    this.patch({ settings });
  };

  savePrefs = (partial: Partial<Prefs>): void => {
    const prefs = { ...this.state.prefs, ...partial };
    writeText(LOCAL_KEYS.prefs, JSON.stringify(prefs));
    this.patch({ prefs });
  };

  // Writes prefs, then settings (when given), then the background photo (when
  // given). A failing write restores every key already written to its earlier
  // value, or removes it if it had none, and the error is passed on.
  savePrefsAndSettings = (prefsPart: Partial<Prefs>, settingsPart?: Partial<Settings>, photo?: string): void => {
    const prefs = { ...this.state.prefs, ...prefsPart };
    const settings = { ...this.state.settings, ...settingsPart };
    const writes: [string, string][] = [[LOCAL_KEYS.prefs, JSON.stringify(prefs)]];
    if (settingsPart !== undefined && Object.keys(settingsPart).length > 0) {
      writes.push([LOCAL_KEYS.settings, JSON.stringify(settings)]);
    }
    if (photo !== undefined) writes.push([LOCAL_KEYS.bgPhoto, photo]);

    const written: [string, string | null][] = [];
    try {
      for (const [key, value] of writes) {
        const before = readText(key);
        writeText(key, value);
        written.push([key, before]);
      }
    } catch (error) {
      for (const [key, before] of written.reverse()) {
        try {
          if (before === null) removeKey(key);
          else writeText(key, before);
        } catch {
          // Nothing more can be done for a key that cannot be restored.
        }
      }
      throw error;
    }
    this.patch(settingsPart !== undefined && Object.keys(settingsPart).length > 0 ? { prefs, settings } : { prefs });
  };

  saveAvatar = (avatar: Avatar): void => {
    const myAvatar = normaliseAvatar(avatar);
    writeText(LOCAL_KEYS.avatar, JSON.stringify(myAvatar));
    this.patch({ myAvatar });
  };

  // A newer toast replaces the older one and gets its own full duration.
  toast = (text: string, durationMs: number = DEFAULT_TOAST_MS): void => {
    if (this.toastTimer !== undefined) clearTimeout(this.toastTimer);
    this.patch({ toast: text });
    this.toastTimer = setTimeout(() => {
      this.toastTimer = undefined;
      this.patch({ toast: '' });
    }, durationMs);
  };
}

// Views re-render when the selected value changes (compared with Object.is).
export function useStoreOf<T>(store: AppStore, selector: (state: AppState) => T): T {
  return useSyncExternalStore(store.subscribe, () => selector(store.get()));
}
