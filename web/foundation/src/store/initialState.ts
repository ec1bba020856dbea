// The store's first snapshot: its own fields and the slice of every page
// feature (features.ts), from the saved records.
import { featuresInitialState } from '../featureAssembly';
import type { SavedRecords } from '../PageFeature';
import { AppStore, type AppState } from './appStore';
import { loadAvatar, loadPrefs, loadSettings } from './records';

export function initialState(saved: SavedRecords): AppState {
  return { phase: 'boot', notice: '', toast: '', settings: saved.settings, prefs: saved.prefs, ...featuresInitialState(saved) };
}

// Reads the saved records; a record that cannot be read yields its defaults.
export function storeFromStorage(): AppStore {
  return new AppStore(initialState({ settings: loadSettings(), prefs: loadPrefs(), avatar: loadAvatar() }));
}
