// The page's build check, wired to the document, the store and the idle test.
import { translate } from '../i18n/locale';
import { isOfficeIdle } from '../idle/idle';
import { appStore } from '../store';
import { BuildCheck } from './buildCheck';
import { buildIdOf } from './buildId';

export const buildCheck = new BuildCheck({
  currentBuild: buildIdOf(document, window.location.href),
  fetchShell: (signal) =>
    fetch(window.location.origin + window.location.pathname, { cache: 'no-store', credentials: 'same-origin', signal }),
  now: () => Date.now(),
  visible: () => document.visibilityState === 'visible',
  idle: isOfficeIdle,
  reload: () => {
    window.location.reload();
  },
  notify: (what, durationMs) => {
    appStore.toast(translate(what === 'new-build' ? 'webUpdate.notice' : 'webUpdate.waiting'), durationMs);
  },
  target: window,
  doc: document,
  baseUrl: window.location.href,
});
