// The page-load decision between the entry screen and the office, as far as
// the page foundation takes it: who the user is, the language and feature
// flags from the service, and the space to enter. The account flows
// (invitations, the welcome decision from saved devices) provide their own
// bootstrap through provideBootstrap.
import { API_TIMEOUT_MS, timeoutSignal } from '../api/request';
import { addressHasLang, setLocale, translate } from '../i18n/locale';
import { readMe, type MeAnswer } from '../me';
import type { AppStore } from '../store/appStore';

export interface BootstrapRouter {
  setSpace(slug: string, name: string): void;
  loadSpaces(): Promise<boolean>;
}

// What every answer of /api/me sets: the account's language (unless the
// address asks for one), the feature flags and the kind of user.
export function applyMe(store: AppStore, me: MeAnswer, search: string): void {
  if (me.locale !== '' && !addressHasLang(search)) setLocale(me.locale);
  store.patch({
    experienceEnabled: me.experience,
    demo: me.demo,
    canCreateSpaces: me.canCreate,
    openJoin: me.dev || me.demo !== null,
    kind: me.kind,
    email: me.email,
  });
}

export async function basicBootstrap(
  store: AppStore,
  router: BootstrapRouter,
  location: Pick<Location, 'origin' | 'pathname' | 'search'>,
): Promise<void> {
  let me;
  // A service that never answers must not hold the page on the loading screen.
  const limited = timeoutSignal(API_TIMEOUT_MS);
  try {
    me = await readMe(location.origin, limited.signal);
  } catch {
    store.patch({ phase: 'join' });
    return;
  } finally {
    limited.cancel();
  }
  applyMe(store, me, location.search);
  if (!me.authenticated || location.pathname === '/create' || me.space === null) {
    store.patch({ phase: 'join' });
    return;
  }
  if (me.denied) store.toast(translate('space.denied'));
  // Without the saved-device check the page asks before using devices.
  store.patch({ entryUser: me.id, welcome: true, consent: false });
  router.setSpace(me.space.slug, me.space.name);
  void router.loadSpaces();
  store.patch({ phase: 'play' });
}
