// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { currentLocale, setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { answers, fakeApi, json } from '../test/fakeApi';
import { accountBootstrap, enter, type AccountDeps } from './accountBootstrap';
import { DEVICE_CHECK_MS, welcomeDecision, type EnumerateDevices } from './welcome';
import { storeFromStorage } from '../store/initialState';

const SPACE = { slug: 'team', name: 'Team' };
const ACCOUNT = {
  authenticated: true,
  id: 5,
  kind: 'account',
  email: 'ann@example.test',
  space: SPACE,
  experience: false,
  canCreate: true,
  dev: false,
};

let store: AppStore;
let dropped: number;

function deps(path = '/s/team', search = '', enumerate?: EnumerateDevices): AccountDeps {
  return {
    store,
    router: {
      setSpace: vi.fn((slug: string, name: string) => {
        store.patch({ space: { slug, name } });
      }),
      loadSpaces: vi.fn(() => Promise.resolve(true)),
    },
    address: {
      location: { pathname: path, search },
      dropQuery: () => {
        dropped += 1;
      },
    },
    enumerate,
  };
}

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  dropped = 0;
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('bootstrap', () => {
  it.each([
    ['not signed in', { authenticated: false, dev: false }, '/s/team', ''],
    ['not signed in with an invitation', { authenticated: false }, '/s/team', '?invite=abc'],
    ['signed in on /create', ACCOUNT, '/create', ''],
    ['signed in without a space', { ...ACCOUNT, space: undefined }, '/s/team', ''],
  ])('%s: the entry screen', async (_name, me, path, search) => {
    const api = fakeApi({ 'GET /api/me': me });
    const d = deps(path, search);
    await accountBootstrap(d);
    expect(store.get().phase).toBe('join');
    expect(d.router.setSpace).not.toHaveBeenCalled();
    expect(api.of('POST /api/join')).toHaveLength(0);
  });

  it.each([
    ['an error status', new Response('', { status: 500 })],
    ['a network failure', new TypeError('offline')],
    ['an answer that is not the record', ['nope']],
  ])('%s of /api/me ends on the entry screen', async (_name, answer) => {
    fakeApi({ 'GET /api/me': answer });
    await accountBootstrap(deps());
    expect(store.get().phase).toBe('join');
  });

  it('patches the identity and flags, and treats dev or demo as open entry', async () => {
    fakeApi({ 'GET /api/me': { authenticated: false, experience: true, canCreate: true, dev: false, demo: { resetHours: 6 } } });
    await accountBootstrap(deps());
    expect(store.get()).toMatchObject({
      experienceEnabled: true,
      canCreateSpaces: true,
      openJoin: true,
      kind: '',
      demo: { resetHours: 6 },
    });
  });

  it('enters the space of the answer with its name, reloads the space list and asks to welcome', async () => {
    fakeApi({ 'GET /api/me': { ...ACCOUNT, kind: undefined } });
    const d = deps();
    await accountBootstrap(d);
    expect(d.router.setSpace).toHaveBeenCalledWith('team', 'Team');
    expect(d.router.loadSpaces).toHaveBeenCalledTimes(1);
    expect(store.get()).toMatchObject({
      phase: 'play',
      kind: 'legacy',
      email: 'ann@example.test',
      entryUser: 5,
      welcome: true,
      consent: false,
    });
  });

  it('a refused space shows the denial and enters the returned space', async () => {
    fakeApi({ 'GET /api/me': { ...ACCOUNT, denied: true, space: { slug: 'mine', name: 'Mine' } } });
    const d = deps('/s/secret');
    await accountBootstrap(d);
    expect(store.get().toast).toBe('You do not have access to that space. Here is yours.');
    expect(d.router.setSpace).toHaveBeenCalledWith('mine', 'Mine');
    expect(store.get().phase).toBe('play');
  });

  it.each([
    ['applies the account language', '', 'ru'],
    ['keeps the language of the address', '?lang=en', 'en'],
  ])('%s', async (_name, search, expected) => {
    fakeApi({ 'GET /api/me': { ...ACCOUNT, locale: 'ru' } });
    await accountBootstrap(deps('/s/team', search));
    expect(currentLocale()).toBe(expected);
  });

  describe('with an invitation', () => {
    it('a successful join drops the query and enters the joined space without a name', async () => {
      const api = fakeApi({ 'GET /api/me': ACCOUNT, 'POST /api/join': { slug: 'guests', name: 'Guests', id: 5 } });
      const d = deps('/s/team', '?invite=tok');
      await accountBootstrap(d);
      expect(api.of('POST /api/join')[0]?.body).toEqual({ invite: 'tok' });
      expect(dropped).toBe(1);
      expect(d.router.setSpace).toHaveBeenCalledWith('guests', '');
      expect(d.router.loadSpaces).toHaveBeenCalledTimes(1);
      expect(store.get()).toMatchObject({ phase: 'play', entryUser: 5 });
    });

    it('401 leads to the entry screen and keeps the invitation in the address', async () => {
      fakeApi({ 'GET /api/me': ACCOUNT, 'POST /api/join': json({ code: 'account' }, 401) });
      await accountBootstrap(deps('/s/team', '?invite=tok'));
      expect(store.get().phase).toBe('join');
      expect(dropped).toBe(0);
    });

    it('a spent invitation leaves the user in the fallback space with the notice for 8 s, not replaced by the denial', async () => {
      vi.useFakeTimers();
      fakeApi({ 'GET /api/me': { ...ACCOUNT, denied: true }, 'POST /api/join': json({ code: 'spent' }, 403) });
      const d = deps('/s/team', '?invite=tok');
      await accountBootstrap(d);
      expect(dropped).toBe(1);
      expect(store.get()).toMatchObject({
        phase: 'play',
        notice: 'Your guest visit is over: ask for a new link',
        toast: 'Your guest visit is over: ask for a new link',
      });
      expect(d.router.setSpace).toHaveBeenCalledWith('team', 'Team');
      vi.advanceTimersByTime(7_999);
      expect(store.get().toast).not.toBe('');
      vi.advanceTimersByTime(1);
      expect(store.get().toast).toBe('');
    });

    it.each([
      ['an unknown invitation', json({ code: 'invite' }, 404)],
      ['a 403 of another kind', json({ code: 'closed' }, 403)],
      ['a network failure', new TypeError('offline')],
      ['an OK answer without a slug', { name: 'x' }],
    ])('%s shows the invalid-link toast and continues to the space', async (_name, answer) => {
      vi.useFakeTimers();
      fakeApi({ 'GET /api/me': ACCOUNT, 'POST /api/join': answer });
      await accountBootstrap(deps('/s/team', '?invite=tok'));
      expect(store.get()).toMatchObject({ phase: 'play', notice: '', toast: 'This invite link is invalid, expired or used up.' });
      vi.advanceTimersByTime(4_000);
      expect(store.get().toast).toBe('');
    });

    it('on /create an invitation is still redeemed', async () => {
      const api = fakeApi({ 'GET /api/me': ACCOUNT, 'POST /api/join': { slug: 'x', id: 5 } });
      await accountBootstrap(deps('/create', '?invite=tok'));
      expect(api.of('POST /api/join')).toHaveLength(1);
      expect(store.get().phase).toBe('play');
    });
  });

  it('a newer run makes an older one stale', async () => {
    let release: (() => void) | undefined;
    fakeApi({
      'GET /api/me': answers(
        () =>
          new Promise(
            (resolve) =>
              (release = () => {
                resolve({ ...ACCOUNT, space: { slug: 'old', name: 'Old' } });
              }),
          ),
        { authenticated: false },
      ),
    });
    const first = accountBootstrap(deps());
    await accountBootstrap(deps());
    release?.();
    await first;
    expect(store.get().phase).toBe('join');
    expect(store.get().space.slug).toBe('');
  });
});

describe('welcome decision', () => {
  const MIC = { kind: 'audioinput', label: 'Desk mic', deviceId: 'm1' } as const;
  const CAM = { kind: 'videoinput', label: 'Cam', deviceId: 'c1' } as const;
  const devices =
    (...list: { kind: MediaDeviceKind; label: string; deviceId: string }[]) =>
    () =>
      Promise.resolve(list);

  function saved({
    skip = true,
    consent = '5',
    prefs = { micOn: true, camOn: false, micId: '', camId: '' },
  }: { skip?: boolean; consent?: string; prefs?: unknown } = {}) {
    if (skip) localStorage.setItem('slatebay.settings', JSON.stringify({ skipWelcome: true }));
    if (consent !== '') localStorage.setItem('zarn.deviceConsent', consent);
    localStorage.setItem('slatebay.prefs', JSON.stringify(prefs));
    store = storeFromStorage();
  }

  it.each([
    ['everything in place', {}, 5, devices(MIC), true],
    ['skipWelcome not set', { skip: false }, 5, devices(MIC), false],
    ['no person id', {}, 0, devices(MIC), false],
    ['consent given for somebody else', { consent: '6' }, 5, devices(MIC), false],
    ['no consent', { consent: '' }, 5, devices(MIC), false],
    ['saved prefs lack the device ids', { prefs: { micOn: true, camOn: false } }, 5, devices(MIC), false],
    ['the microphone has no label (no permission)', {}, 5, devices({ ...MIC, label: '' }), false],
    ['no microphone', {}, 5, devices(CAM), false],
    ['devices off need no check', { prefs: { micOn: false, camOn: false, micId: '', camId: '' } }, 5, undefined, true],
    ['the chosen microphone is gone', { prefs: { micOn: true, camOn: false, micId: 'm9', camId: '' } }, 5, devices(MIC), false],
    ['the chosen microphone is there', { prefs: { micOn: true, camOn: false, micId: 'm1', camId: '' } }, 5, devices(MIC), true],
    ['the camera is on but missing', { prefs: { micOn: true, camOn: true, micId: '', camId: '' } }, 5, devices(MIC), false],
    ['both present', { prefs: { micOn: true, camOn: true, micId: '', camId: 'c1' } }, 5, devices(MIC, CAM), true],
    ['enumeration fails', {}, 5, () => Promise.reject(new Error('no')), false],
  ] as const)('%s: skipped %s', async (_name, setup, id, enumerate, skipped) => {
    saved(setup);
    await welcomeDecision(store, id, enumerate);
    const prefs = JSON.parse(localStorage.getItem('slatebay.prefs') ?? '{}') as { micOn?: boolean; camOn?: boolean };
    expect(store.get()).toMatchObject({
      entryUser: id,
      welcome: !skipped,
      consent: skipped,
      micWant: skipped && prefs.micOn === true,
      camWant: skipped && prefs.camOn === true,
    });
  });

  it('device enumeration gets at most 2000 ms', async () => {
    vi.useFakeTimers();
    saved();
    const decided = welcomeDecision(store, 5, () => new Promise(() => undefined));
    await vi.advanceTimersByTimeAsync(DEVICE_CHECK_MS);
    await decided;
    expect(store.get()).toMatchObject({ welcome: true, consent: false });
  });
});

describe('enter', () => {
  it('enters the joined space quietly, saves the typed name, drops the invitation and re-reads who the user is', async () => {
    const api = fakeApi({ 'GET /api/me': { authenticated: true, id: 9, kind: 'guest', space: SPACE } });
    store.patch({ micWant: true, camWant: true, consent: true });
    const d = deps('/s/team', '?invite=tok');
    await enter(d, { slug: 'guests', name: 'Guests', id: 9 }, { name: 'Zoe', inviteUsed: true });
    expect(store.get()).toMatchObject({
      phase: 'play',
      entryUser: 9,
      consent: false,
      micWant: false,
      camWant: false,
      kind: 'guest',
      space: { slug: 'guests', name: 'Guests' },
    });
    expect(localStorage.getItem('slatebay.name')).toBe('Zoe');
    expect(dropped).toBe(1);
    expect(d.router.loadSpaces).toHaveBeenCalledTimes(1);
    expect(api.of('GET /api/me')).toHaveLength(1);
  });

  it('without an id and invitation the entry user is nobody and the address keeps its query', async () => {
    fakeApi({ 'GET /api/me': { authenticated: true, id: 3, space: SPACE } });
    await enter(deps(), { slug: 'team' }, { inviteUsed: false });
    expect(store.get()).toMatchObject({ entryUser: 0, kind: 'legacy', space: { slug: 'team', name: '' } });
    expect(dropped).toBe(0);
  });
});
