// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { failReads, failWrites, recordWrites, restoreStorage } from '../test/storageFault';
import type { AppStore } from './appStore';
import { storeFromStorage } from './initialState';
import { DEFAULT_AVATAR, DEFAULT_PREFS, DEFAULT_SETTINGS, normaliseAvatar } from './records';

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  restoreStorage();
  vi.useRealTimers();
});

describe('AppStore snapshot', () => {
  it('a patch makes a new snapshot by shallow merge and notifies every subscriber until it unsubscribes', () => {
    const store = storeFromStorage();
    const before = store.get();
    const seen: string[] = [];
    const stopA = store.subscribe(() => seen.push(`a:${store.get().phase}`));
    store.subscribe(() => seen.push(`b:${store.get().phase}`));
    store.patch({ phase: 'join' });
    stopA();
    store.patch({ phase: 'play' });
    expect(seen).toEqual(['a:join', 'b:join', 'b:play']);
    expect(before.phase).toBe('boot');
    expect(store.get().space).toBe(before.space);
  });

  it('starts with the initial values and the saved records', () => {
    localStorage.setItem('slatebay.prefs', JSON.stringify({ micOn: false, camOn: true }));
    localStorage.setItem('slatebay.settings', JSON.stringify({ debug: true }));
    const state = storeFromStorage().get();
    expect(state).toMatchObject({
      phase: 'boot',
      conn: 'connecting',
      ready: false,
      meId: 0,
      role: 'member',
      status: 'available',
      kind: '',
      space: { slug: '', name: '' },
      currentAreaIndex: -1,
      gameHeld: [false, false, false, false, false],
      nearbyPrefs: { mode: 'none', listen: false, share: false },
      micWant: false,
      camWant: true,
      toast: '',
    });
    expect(state.settings).toEqual({ ...DEFAULT_SETTINGS, debug: true });
    expect(state.roster.size).toBe(0);
  });
});

describe('saved records', () => {
  it.each([
    ['absent', null],
    ['not JSON', '{"eco":'],
    ['JSON but not an object', '[1,2]'],
    ['JSON null', 'null'],
  ])('a record that is %s yields the defaults', (_name, text) => {
    if (text !== null) {
      for (const key of ['slatebay.settings', 'slatebay.prefs', 'slatebay.avatar']) localStorage.setItem(key, text);
    }
    const state = storeFromStorage().get();
    expect(state.settings).toEqual(DEFAULT_SETTINGS);
    expect(state.prefs).toEqual(DEFAULT_PREFS);
    expect(state.myAvatar).toEqual(DEFAULT_AVATAR);
  });

  it('a saved field of the wrong type keeps its default, other fields are kept', () => {
    localStorage.setItem('slatebay.settings', JSON.stringify({ maxVideos: 'many', debug: true, skipWelcome: true }));
    expect(storeFromStorage().get().settings).toEqual({ ...DEFAULT_SETTINGS, debug: true, skipWelcome: true });
  });

  it('unreadable storage yields the defaults instead of failing the start', () => {
    failReads();
    const state = storeFromStorage().get();
    expect(state.settings).toEqual(DEFAULT_SETTINGS);
    expect(state.prefs).toEqual(DEFAULT_PREFS);
  });

  it.each([
    [
      'a collection outfit keeps its fields and gets pt 0',
      { sk: 2, co: 'astronaut', lk: [1], os: 3, pt: 5 },
      { ...DEFAULT_AVATAR, sk: 2, co: 'astronaut', lk: [1], os: 3, pt: 0 },
    ],
    ['no outfit gets frog and loses lk and os', { sk: 3, lk: [2], os: 1, pt: 2 }, { ...DEFAULT_AVATAR, sk: 3, co: 'frog', pt: 0 }],
    ['an empty outfit counts as none', { co: '', lk: [], os: 4 }, { ...DEFAULT_AVATAR, co: 'frog', pt: 0 }],
  ])('avatar: %s', (_name, saved, expected) => {
    expect(normaliseAvatar(saved)).toEqual(expected);
  });
});

describe('saving', () => {
  it('saveSettings writes the merged record, then patches', () => {
    const store = storeFromStorage();
    store.saveSettings({ minimap: false });
    expect(JSON.parse(localStorage.getItem('slatebay.settings') ?? '')).toEqual({ ...DEFAULT_SETTINGS, minimap: false });
    expect(store.get().settings.minimap).toBe(false);
  });

  it.each([
    [
      'saveSettings',
      'slatebay.settings',
      (store: AppStore) => {
        store.saveSettings({ eco: true });
      },
    ],
    [
      'savePrefs',
      'slatebay.prefs',
      (store: AppStore) => {
        store.savePrefs({ micOn: false });
      },
    ],
    [
      'saveAvatar',
      'slatebay.avatar',
      (store: AppStore) => {
        store.saveAvatar({ ...DEFAULT_AVATAR, sk: 9 });
      },
    ],
  ])('%s leaves the store unchanged and passes the error on when the write fails', (_name, key, save) => {
    const store = storeFromStorage();
    const before = store.get();
    const listener = vi.fn();
    store.subscribe(listener);
    failWrites([key]);
    expect(() => {
      save(store);
    }).toThrow(DOMException);
    expect(store.get()).toBe(before);
    expect(listener).not.toHaveBeenCalled();
  });

  it('saveAvatar stores the normalised avatar', () => {
    const store = storeFromStorage();
    store.saveAvatar({ ...DEFAULT_AVATAR, co: '', lk: [1], pt: 3 });
    expect(store.get().myAvatar).toEqual(DEFAULT_AVATAR);
    expect(JSON.parse(localStorage.getItem('slatebay.avatar') ?? '')).toEqual(DEFAULT_AVATAR);
  });
});

describe('savePrefsAndSettings', () => {
  const OLD_PREFS = JSON.stringify({ ...DEFAULT_PREFS, micId: 'old-mic' });
  const OLD_SETTINGS = JSON.stringify({ ...DEFAULT_SETTINGS, eco: true });

  it('writes prefs, settings and photo in that order, then patches once', () => {
    const store = storeFromStorage();
    const order: string[] = [];
    recordWrites(order);
    const listener = vi.fn();
    store.subscribe(listener);
    store.savePrefsAndSettings({ bg: 'photo' }, { audioOnly: true }, 'data:image/png;base64,AAAA');
    expect(order).toEqual(['slatebay.prefs', 'slatebay.settings', 'zarn.bgPhoto']);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.get().prefs.bg).toBe('photo');
    expect(store.get().settings.audioOnly).toBe(true);
  });

  it('an empty settings part writes no settings', () => {
    const store = storeFromStorage();
    store.savePrefsAndSettings({ noise: 'strong' }, {});
    expect(localStorage.getItem('slatebay.settings')).toBeNull();
    expect(store.get().prefs.noise).toBe('strong');
  });

  it.each([
    // failing key, the keys' contents before, what each key must hold after
    ['prefs', 'slatebay.prefs', { 'slatebay.prefs': OLD_PREFS, 'slatebay.settings': OLD_SETTINGS, 'zarn.bgPhoto': 'old-photo' }],
    [
      'settings, previous values restored',
      'slatebay.settings',
      { 'slatebay.prefs': OLD_PREFS, 'slatebay.settings': OLD_SETTINGS, 'zarn.bgPhoto': 'old-photo' },
    ],
    [
      'photo, previous values restored',
      'zarn.bgPhoto',
      { 'slatebay.prefs': OLD_PREFS, 'slatebay.settings': OLD_SETTINGS, 'zarn.bgPhoto': 'old-photo' },
    ],
    [
      'photo, keys without a previous value removed',
      'zarn.bgPhoto',
      { 'slatebay.prefs': null, 'slatebay.settings': null, 'zarn.bgPhoto': null },
    ],
  ])('a failed %s write rolls back what was written and leaves the store unchanged', (_name, failing, saved) => {
    for (const [key, value] of Object.entries(saved)) if (value !== null) localStorage.setItem(key, value);
    const store = storeFromStorage();
    const before = store.get();
    failWrites([failing]);
    expect(() => {
      store.savePrefsAndSettings({ micId: 'new-mic' }, { eco: false, maxVideos: 2 }, 'new-photo');
    }).toThrow(DOMException);
    for (const [key, value] of Object.entries(saved)) expect(localStorage.getItem(key)).toBe(value);
    expect(store.get()).toBe(before);
  });
});

describe('toast', () => {
  it('shows for 4 s by default', () => {
    vi.useFakeTimers();
    const store = storeFromStorage();
    store.toast('Saved');
    vi.advanceTimersByTime(3999);
    expect(store.get().toast).toBe('Saved');
    vi.advanceTimersByTime(1);
    expect(store.get().toast).toBe('');
  });

  it('a newer toast replaces the older one and gets its own full duration', () => {
    vi.useFakeTimers();
    const store = storeFromStorage();
    store.toast('first');
    vi.advanceTimersByTime(3000);
    store.toast('second');
    expect(store.get().toast).toBe('second');
    vi.advanceTimersByTime(3999);
    expect(store.get().toast).toBe('second');
    vi.advanceTimersByTime(1);
    expect(store.get().toast).toBe('');
  });

  it('takes its own duration', () => {
    vi.useFakeTimers();
    const store = storeFromStorage();
    store.toast('long', 7000);
    vi.advanceTimersByTime(6999);
    expect(store.get().toast).toBe('long');
    vi.advanceTimersByTime(1);
    expect(store.get().toast).toBe('');
  });
});
