// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppStore } from '../store/appStore';
import { failWrites, restoreStorage } from '../test/storageFault';
import { changeLanguage } from './changeLanguage';
import { currentLocale, setLocale } from './locale';
import { storeFromStorage } from '../store/initialState';

describe('changing the language in the settings', () => {
  let store: AppStore;
  beforeEach(() => {
    localStorage.clear();
    setLocale('ru');
    store = storeFromStorage();
    window.history.replaceState(null, '', '/s/team');
  });
  afterEach(() => {
    restoreStorage();
    vi.unstubAllGlobals();
  });

  it('an account saves on the service first, then switches', async () => {
    const fetchMock = vi.fn(() => {
      // The language must still be the old one while the service is asked.
      expect(currentLocale()).toBe('ru');
      return Promise.resolve(new Response(null, { status: 204 }));
    });
    vi.stubGlobal('fetch', fetchMock);
    store.patch({ kind: 'account' });
    expect(await changeLanguage('en', store)).toBe(true);
    expect(fetchMock).toHaveBeenCalledWith(
      `${window.location.origin}/api/profile/language`,
      expect.objectContaining({ method: 'PUT', body: '{"language":"en"}' }),
    );
    expect(currentLocale()).toBe('en');
  });

  it.each([
    ['an error answer', () => Promise.resolve(new Response(null, { status: 500 }))],
    ['a network failure', () => Promise.reject(new TypeError('offline'))],
  ])('for an account, %s keeps the old language and says so', async (_name, answer) => {
    vi.stubGlobal('fetch', vi.fn(answer));
    store.patch({ kind: 'account' });
    expect(await changeLanguage('en', store)).toBe(false);
    expect(currentLocale()).toBe('ru');
    expect(store.get().toast).toBe('Не удалось сохранить язык. Попробуйте ещё раз.');
  });

  it('without an account a storage failure keeps the old language; nothing is sent', async () => {
    const fetchMock = vi.fn();
    vi.stubGlobal('fetch', fetchMock);
    failWrites(['zarn.locale']);
    store.patch({ kind: 'guest' });
    expect(await changeLanguage('en', store)).toBe(false);
    expect(currentLocale()).toBe('ru');
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('replaces the lang query of the address with the new language', async () => {
    window.history.replaceState(null, '', '/s/team?lang=ru&desktop=linux');
    const before = window.history.length;
    expect(await changeLanguage('en', store)).toBe(true);
    expect(window.location.search).toBe('?lang=en&desktop=linux');
    expect(window.history.length).toBe(before);
  });

  it('the current language is not changed again', async () => {
    expect(await changeLanguage('ru', store)).toBe(false);
  });
});
