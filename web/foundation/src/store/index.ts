// The page's one store, created when the module initialises (it reads the
// saved records then).
import { AppStore, useStoreOf, type AppState } from './appStore';

export const appStore = AppStore.fromStorage();

export function useStore<T>(selector: (state: AppState) => T): T {
  return useStoreOf(appStore, selector);
}

export { AppStore, type AppState } from './appStore';
export type * from './types';
export type { Avatar, Prefs, Settings } from './records';
