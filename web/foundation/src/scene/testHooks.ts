// End-to-end tests read what the scene draws: when the local service's test
// shell script created window.__ZARN_TEST_HOOKS__, the page puts a snapshot
// of the world view there (who is drawn where, the statistics).
import { isPlainObject } from '../store/storage';
import { currentView } from './currentView';

export function offerSceneHooks(win: Window = window): void {
  const hooks = (win as unknown as { __ZARN_TEST_HOOKS__?: unknown }).__ZARN_TEST_HOOKS__;
  if (!isPlainObject(hooks) || Object.isFrozen(hooks)) return;
  hooks['scene'] = () => currentView()?.snapshot() ?? null;
  hooks['sceneWorld'] = () => currentView()?.controls ?? null;
  hooks['sceneCall'] = (name: string, ...args: unknown[]) => {
    const view = currentView() as unknown as Record<string, unknown> | null;
    const fn = view?.[name];
    return typeof fn === 'function' ? (fn as (...a: unknown[]) => unknown).apply(view, args) : undefined;
  };
}
