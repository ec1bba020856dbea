// The language choice in the settings: an account saves it on the service
// first, everybody else in the browser; a failure keeps the old language.
import type { AppStore } from '../store/appStore';
import { addressHasLang, currentLocale, setLocale, translate, type Locale } from './locale';

let running = false;

export async function changeLanguage(next: Locale, store: AppStore): Promise<boolean> {
  if (running || next === currentLocale()) return false;
  running = true;
  try {
    const account = store.get().kind === 'account';
    if (account) {
      let ok = false;
      try {
        const response = await fetch(`${window.location.origin}/api/profile/language`, {
          method: 'PUT',
          credentials: 'same-origin',
          cache: 'no-store',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ language: next }),
        });
        ok = response.ok;
      } catch {
        ok = false;
      }
      if (!ok) {
        store.toast(translate('settings.languageSaveFailed'));
        return false;
      }
    }
    try {
      setLocale(next, !account);
    } catch {
      store.toast(translate('settings.languageSaveFailed'));
      return false;
    }
    if (addressHasLang()) {
      const url = new URL(window.location.href);
      url.searchParams.set('lang', next);
      window.history.replaceState(window.history.state, '', url.pathname + url.search + url.hash);
    }
    return true;
  } finally {
    running = false;
  }
}
