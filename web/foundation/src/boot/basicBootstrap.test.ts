// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { API_TIMEOUT_MS } from '../api/request';
import { currentLocale, setLocale } from '../i18n/locale';
import { parseMe } from '../me';
import { AppStore } from '../store/appStore';
import { basicBootstrap } from './basicBootstrap';
import { storeFromStorage } from '../store/initialState';

describe('parseMe', () => {
  it.each([
    ['signed out', { authenticated: false, id: 3, kind: 'account' }, { authenticated: false, kind: '', id: 3 }],
    ['an account', { authenticated: true, id: 7, kind: 'account' }, { kind: 'account', id: 7 }],
    ['a guest', { authenticated: true, id: 8, kind: 'guest' }, { kind: 'guest' }],
    ['no kind is legacy', { authenticated: true, id: 9 }, { kind: 'legacy' }],
    ['an unknown kind is legacy', { authenticated: true, id: 9, kind: 'robot' }, { kind: 'legacy' }],
    ['a bad id counts as nobody', { authenticated: true, id: -4 }, { id: 0 }],
    ['a space without slug is none', { authenticated: true, space: { name: 'X' } }, { space: null }],
    [
      'a space',
      { authenticated: true, space: { slug: 'team', name: 'Team' }, denied: true },
      { space: { slug: 'team', name: 'Team' }, denied: true },
    ],
  ])('%s', (_name, body, expected) => {
    expect(parseMe(body)).toMatchObject(expected);
  });

  it.each([null, [], 'false', {}, { authenticated: 'yes' }])('%j is not an answer', (body) => {
    expect(parseMe(body)).toBeNull();
  });
});

describe('basicBootstrap', () => {
  let store: AppStore;
  const router = { setSpace: vi.fn(), loadSpaces: vi.fn(() => Promise.resolve(true)) };
  const at = (path: string, search = '') => ({ origin: window.location.origin, pathname: path, search });

  beforeEach(() => {
    localStorage.clear();
    setLocale('ru');
    store = storeFromStorage();
    router.setSpace.mockClear();
    router.loadSpaces.mockClear();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  function answer(body: unknown, status = 200) {
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.resolve(Response.json(body, { status }))),
    );
  }

  it.each([
    ['not signed in', { authenticated: false }, '/s/team'],
    ['signed in without a space', { authenticated: true, id: 2, kind: 'account' }, '/s/team'],
    ['on /create', { authenticated: true, id: 2, kind: 'account', space: { slug: 'team', name: 'Team' } }, '/create'],
  ])('%s leads to the entry screen', async (_name, body, path) => {
    answer(body);
    await basicBootstrap(store, router, at(path));
    expect(store.get().phase).toBe('join');
    expect(router.setSpace).not.toHaveBeenCalled();
  });

  it.each([
    ['an error status', () => Promise.resolve(new Response('', { status: 502 }))],
    ['a network failure', () => Promise.reject(new TypeError('offline'))],
  ])('%s leads to the entry screen', async (_name, reply) => {
    vi.stubGlobal('fetch', vi.fn(reply));
    await basicBootstrap(store, router, at('/s/team'));
    expect(store.get().phase).toBe('join');
  });

  it('a service that never answers leads to the entry screen after the time limit', async () => {
    vi.useFakeTimers();
    try {
      vi.stubGlobal(
        'fetch',
        vi.fn(
          (_url: string, init: RequestInit) =>
            new Promise((_resolve, reject) => {
              init.signal?.addEventListener('abort', () => {
                reject(new DOMException('aborted', 'AbortError'));
              });
            }),
        ),
      );
      void basicBootstrap(store, router, at('/s/team'));
      await vi.advanceTimersByTimeAsync(API_TIMEOUT_MS - 1);
      expect(store.get().phase).toBe('boot');
      await vi.advanceTimersByTimeAsync(1);
      expect(store.get().phase).toBe('join');
    } finally {
      vi.useRealTimers();
    }
  });

  it('enters the space of the answer with its flags, after the welcome dialog', async () => {
    answer({
      authenticated: true,
      id: 4,
      kind: 'guest',
      email: '',
      experience: true,
      canCreate: true,
      dev: true,
      space: { slug: 'team', name: 'Team' },
    });
    await basicBootstrap(store, router, at('/s/team'));
    expect(router.setSpace).toHaveBeenCalledWith('team', 'Team');
    expect(router.loadSpaces).toHaveBeenCalledTimes(1);
    expect(store.get()).toMatchObject({
      phase: 'play',
      kind: 'guest',
      experienceEnabled: true,
      canCreateSpaces: true,
      openJoin: true,
      entryUser: 4,
      welcome: true,
    });
  });

  it('a refused space shows the denial and enters the fallback', async () => {
    answer({ authenticated: true, id: 4, kind: 'account', denied: true, space: { slug: 'mine', name: 'Mine' } });
    await basicBootstrap(store, router, at('/s/secret'));
    expect(store.get().toast).toBe('У вас нет доступа к этому пространству. Вот ваше.');
    expect(router.setSpace).toHaveBeenCalledWith('mine', 'Mine');
  });

  it.each([
    ['applies the account language', '', 'en'],
    ['keeps the language of the address', '?lang=ru', 'ru'],
  ])('%s', async (_name, search, expected) => {
    answer({ authenticated: true, id: 4, kind: 'account', locale: 'en', space: { slug: 'team', name: 'Team' } });
    await basicBootstrap(store, router, at('/s/team', search));
    expect(currentLocale()).toBe(expected);
  });
});
