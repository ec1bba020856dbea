// The page's office session, bound to its store, router, socket, doors and
// diagnostics, and offered to the office view through its slot.
import { apiRequest } from '../api/request';
import { diagnostics } from '../diagnostics';
import { onGate } from '../doors';
import { translate } from '../i18n/locale';
import { browserDeliveryStore, claimEventStart } from '../providers/delivery';
import { pageSocketEnv } from '../realtime/pageSocket';
import { RealtimeSocket } from '../realtime/RealtimeSocket';
import { currentSlug, loadSpaces, setSpace, socketQuery } from '../router';
import { provideOfficeSession } from '../slots';
import { appStore } from '../store';
import { LOCAL_KEYS, readText, tryRemoveKey, tryWriteText } from '../store/storage';
import { pageAlerts } from './alerts';
import { sessionFeatures } from './features';
import { OfficeSession } from './OfficeSession';
import type { SessionPage } from './page';
import { sceneFactory } from './scene';

// Where a modal layer, an editor or a conversation workspace has the keys.
const INPUT_TAKERS = '[data-scrim], [data-editor], [data-conversation-view], [role="dialog"][aria-modal="true"], [role="alertdialog"]';

const page: SessionPage = {
  win: window,
  doc: document,
  inputBlocked: () => appStore.get().boardKey !== '' || document.querySelector(INPUT_TAKERS) !== null,
  desktopBackground: () => sessionFeatures().desktopBackground?.() ?? false,
  reducedMotion: () => window.matchMedia('(prefers-reduced-motion: reduce)').matches,
  readNote: () => readText(LOCAL_KEYS.note),
  writeNote: (note) => {
    if (note === '') tryRemoveKey(LOCAL_KEYS.note);
    else tryWriteText(LOCAL_KEYS.note, note);
  },
};

// A board, dialog, editor or conversation workspace has the keys and the pointer.
export const pageInputBlocked = (): boolean => page.inputBlocked();

const delivery = browserDeliveryStore();

export const officeSession = new OfficeSession({
  store: appStore,
  diagnostics,
  openSocket: (onMsg, onState, onEvicted) => new RealtimeSocket(onMsg, onState, onEvicted, pageSocketEnv(diagnostics, socketQuery)),
  router: { currentSlug, setSpace, loadSpaces },
  getJson: (path) => apiRequest(path),
  gate: onGate,
  scene: sceneFactory,
  features: sessionFeatures(),
  alerts: pageAlerts,
  page,
  now: () => Date.now(),
  monotonic: () => performance.now(),
  t: translate,
  claimEventStart: (userId, eventId, now) => claimEventStart(delivery, userId, eventId, now),
});

export function installOfficeSession(): void {
  provideOfficeSession(async (stage) => {
    const generation = await officeSession.start(stage);
    return {
      stop: () => {
        officeSession.stop(generation);
      },
    };
  });
}

export { provideOfficeScene, type OfficeScene, type SceneFactory, type SceneHooks } from './scene';
export { provideSessionFeatures, type SessionFeatures } from './features';
