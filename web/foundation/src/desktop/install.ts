// The desktop integration bound to this page: its window and flags, the
// store and the office session. The tray state bridge runs from boot; the
// rest starts and ends with the office view (DesktopLayer).
import { sendPageEvent } from '../events/pageEvents';
import { isOfficeIdle } from '../idle/idle';
import { currentSlug } from '../router';
import { officeSession, provideSessionFeatures } from '../session';
import { appStore } from '../store';
import { postToHost } from './hostBridge';
import { presentsAsDesktopApp, readHostFlags, type HostFlagWindow } from './hostFlags';
import { DesktopIntegration } from './integration';
import { policyKey, writePolicy, type DesktopPolicy } from './policy';
import { TrayStateBridge } from './trayState';

const hostWindow = window as unknown as HostFlagWindow & Window;

export const hostFlags = readHostFlags(hostWindow);

export const desktopIntegration = new DesktopIntegration({
  win: window,
  flags: hostFlags,
  store: appStore,
  session: officeSession,
  slug: currentSlug,
  post: (cmd, fields) => postToHost(cmd, fields),
  isIdle: isOfficeIdle,
  reload: () => {
    window.location.reload();
  },
  askMediaConsent: () => {
    sendPageEvent('zarn:desktop-media-consent');
  },
});

export function installDesktop(): void {
  if (presentsAsDesktopApp(hostWindow, window.location.search)) document.documentElement.dataset['desktopApp'] = '1';
  provideSessionFeatures({ desktopBackground: desktopIntegration.inBackground });
  const tray = new TrayStateBridge(hostWindow, appStore.get, () => document.documentElement.lang);
  appStore.subscribe(tray.update);
  new MutationObserver(tray.update).observe(document.documentElement, { attributes: true, attributeFilter: ['lang'] });
  tray.update();
}

// Saves a change of the policy of the member and space now in the office;
// false when there is none yet or storage refused it.
export function saveDesktopPolicy(change: Partial<DesktopPolicy>): boolean {
  const state = appStore.get();
  const key = policyKey(currentSlug(), state.meId);
  if (key === null) return false;
  let next: DesktopPolicy;
  try {
    next = writePolicy(key, state.desktopPolicy, change);
  } catch {
    return false;
  }
  appStore.patch({ desktopPolicy: next });
  sendPageEvent('zarn:desktop-policy');
  return true;
}

// The mini window button: the host's mini mode when it takes Commands.
export function openHostMini(): boolean {
  return desktopIntegration.openMini(true);
}
