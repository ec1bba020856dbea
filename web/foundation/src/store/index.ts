// The page's one store, created when the module initialises (it reads the
// saved records then).
import { useStoreOf, type AppState } from './appStore';
import { storeFromStorage } from './initialState';

export const appStore = storeFromStorage();

export function useStore<T>(selector: (state: AppState) => T): T {
  return useStoreOf(appStore, selector);
}

export { AppStore, type AppState } from './appStore';
export type * from './types';
export type { Avatar, Prefs, Settings } from './records';
