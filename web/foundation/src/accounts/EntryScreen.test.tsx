// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { fakeApi, json } from '../test/fakeApi';
import { byText, click, field, flush, render, submit, typeInto, type Rendered } from '../test/render';
import type { AccountDeps } from './accountBootstrap';
import { entryMode, EntryScreen, entryTitle, type EntryFacts } from './EntryScreen';
import { storeFromStorage } from '../store/initialState';

let view: Rendered | undefined;
let store: AppStore;

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
});

describe('entry mode', () => {
  const base: EntryFacts = {
    path: '/s/team',
    invite: '',
    kind: '',
    canCreateSpaces: true,
    openJoin: false,
    previewRole: null,
    wantsSignIn: false,
  };
  it.each([
    ['/create when creating is not allowed', { path: '/create', canCreateSpaces: false, kind: 'account' }, 'closed'],
    ['signed in without invitation', { kind: 'account' }, 'space'],
    ['signed in on /create', { kind: 'legacy', path: '/create' }, 'space'],
    ['a signed-in guest', { kind: 'guest' }, 'auth'],
    ['signed in with an invitation', { kind: 'account', invite: 't', previewRole: 'guest' }, 'auth'],
    ['a guest invitation for nobody signed in', { invite: 't', previewRole: 'guest' }, 'guest'],
    ['a guest invitation, sign-in chosen', { invite: 't', previewRole: 'guest', wantsSignIn: true }, 'auth'],
    ['a member invitation', { invite: 't', previewRole: 'member', openJoin: true }, 'auth'],
    ['open entry', { openJoin: true }, 'quick'],
    ['open entry, sign-in chosen', { openJoin: true, wantsSignIn: true }, 'auth'],
    ['open entry on /create', { openJoin: true, path: '/create' }, 'auth'],
    ['nothing else', {}, 'auth'],
  ] as const)('%s: %s', (_name, facts, mode) => {
    expect(entryMode({ ...base, ...facts })).toBe(mode);
  });

  it.each([
    ['space', '/s/team', null, 'Create your space'],
    ['closed', '/create', null, 'Create your space'],
    ['auth', '/create', null, 'Create your space'],
    ['guest', '/s/team', { role: 'guest', space: 'Team' }, 'Come in to Team'],
    ['auth', '/s/team', { role: 'member', space: 'Team' }, 'You are invited to Team'],
    ['quick', '/s/team', null, 'Join Zarn'],
  ] as const)('the title of %s at %s', (mode, path, preview, title) => {
    expect(entryTitle(mode, path, preview)).toBe(title);
  });
});

describe('entry screen', () => {
  function deps(path = '/s/team', search = ''): AccountDeps {
    return {
      store,
      router: { setSpace: vi.fn(), loadSpaces: vi.fn(() => Promise.resolve(true)) },
      address: { location: { pathname: path, search }, dropQuery: vi.fn() },
    };
  }

  async function show(path = '/s/team', search = '') {
    const enter = vi.fn(() => Promise.resolve());
    const rerunBootstrap = vi.fn(() => Promise.resolve());
    view = await render(<EntryScreen deps={deps(path, search)} enter={enter} rerunBootstrap={rerunBootstrap} />);
    await flush();
    const root = view.container;
    return {
      enter,
      rerunBootstrap,
      root,
      title: () => root.querySelector('h1')?.textContent,
      alert: () => root.querySelector('main > [role="alert"]')?.textContent,
    };
  }

  it('a guest invitation: the avatar, the title, entering under a name with the invitation', async () => {
    localStorage.setItem('slatebay.name', 'Saved Name');
    const api = fakeApi({ 'GET /api/invite': { role: 'guest', space: 'Team' }, 'POST /api/join': { slug: 'team', name: 'Team', id: 12 } });
    const { root, enter, title } = await show('/s/team', '?invite=a%2Fb');
    expect(api.of('GET /api/invite')[0]?.search).toBe('?token=a%2Fb');
    expect(title()).toBe('Come in to Team');
    expect(root.querySelector('svg[role="img"]')?.getAttribute('aria-label')).toBe('Your avatar');
    expect(field(root, 'Your name').value).toBe('Saved Name');
    typeInto(field(root, 'Your name'), ' Zoe ');
    submit(root.querySelector('form'));
    await flush();
    expect(api.of('POST /api/join')[0]?.body).toEqual({
      name: 'Zoe',
      avatar: { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 },
      invite: 'a/b',
    });
    expect(enter).toHaveBeenCalledWith({ slug: 'team', name: 'Team', id: 12 }, { name: 'Zoe', inviteUsed: true });
  });

  it('"I have an account" switches a guest invitation to the sign-in form, whose completion runs the bootstrap again', async () => {
    fakeApi({ 'GET /api/invite': { role: 'guest', space: 'Team' }, 'POST /api/auth/login': { id: 3 } });
    const { root, rerunBootstrap, title } = await show('/s/team', '?invite=tok');
    click(byText(root, 'button', 'I have an account'));
    expect(root.querySelector('form')?.getAttribute('data-step')).toBe('login');
    expect(title()).toBe('You are invited to Team');
    submit(root.querySelector('form'));
    await flush();
    expect(rerunBootstrap).toHaveBeenCalledTimes(1);
  });

  it('an invitation whose preview fails says so and offers the sign-in form', async () => {
    fakeApi({ 'GET /api/invite': json({ code: 'spent' }, 403) });
    const { root, alert } = await show('/s/team', '?invite=tok');
    expect(alert()).toBe('This invite link is invalid, expired or used up.');
    expect(root.querySelector('main')?.getAttribute('data-mode')).toBe('auth');
  });

  it('quick entry: a name and "Enter"; a failure says so; "Sign in with an account" and back', async () => {
    store.patch({ openJoin: true });
    const api = fakeApi({ 'POST /api/join': json({ code: 'closed' }, 403) });
    const { root, enter, alert } = await show();
    typeInto(field(root, 'Your name'), 'Quinn');
    click(byText(root, 'button', 'Enter'));
    await flush();
    expect(api.of('POST /api/join')[0]?.body).toEqual({ name: 'Quinn', avatar: { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 } });
    expect(alert()).toBe('Could not join. Please try again.');
    expect(enter).not.toHaveBeenCalled();

    click(byText(root, 'button', 'Sign in with an account'));
    expect(root.querySelector('main')?.getAttribute('data-mode')).toBe('auth');
    click(byText(root, 'button', 'Enter without an account (development)'));
    expect(root.querySelector('main')?.getAttribute('data-mode')).toBe('quick');
  });

  it('creating a space from the entry screen enters it; a failure says so', async () => {
    store.patch({ kind: 'account' });
    const api = fakeApi({ 'POST /api/spaces': json({ code: 'name' }, 400) });
    const { root, enter, title, alert } = await show();
    expect(title()).toBe('Create your space');
    typeInto(field(root, 'Space name'), 'Studio');
    submit(root.querySelector('form.create-space'));
    await flush();
    expect(alert()).toBe('Could not create the space. Please try again.');
    api.set('POST /api/spaces', { slug: 'studio', name: 'Studio' });
    submit(root.querySelector('form.create-space'));
    await flush();
    expect(api.of('POST /api/spaces')[1]?.body).toEqual({ space: 'Studio' });
    expect(enter).toHaveBeenCalledWith({ slug: 'studio', name: 'Studio' }, { inviteUsed: false });
  });

  it.each([
    [
      'closed on /create',
      '/create',
      { canCreateSpaces: false, kind: 'account' },
      'Office creation is currently unavailable on this server.',
    ],
    [
      'the demo note',
      '/s/team',
      { demo: { resetHours: 6, nextReset: 1 } },
      'Anyone can join without an invite. Everything you write or draw here is public and the office resets every 6 hours. Do not share personal information.',
    ],
    [
      'the entry notice',
      '/s/team',
      { notice: 'Your guest visit is over: ask for a new link' },
      'Your guest visit is over: ask for a new link',
    ],
  ] as const)('shows %s', async (_name, path, patch, text) => {
    store.patch(patch);
    fakeApi({});
    const { root } = await show(path);
    expect(root.textContent).toContain(text);
  });

  it('/create for a visitor starts the sign-in form on "register"', async () => {
    store.patch({ canCreateSpaces: true });
    fakeApi({});
    const { root } = await show('/create');
    expect(root.querySelector('form')?.getAttribute('data-step')).toBe('register');
  });

  it('the look can be changed and is saved', async () => {
    fakeApi({});
    const { root } = await show();
    click(byText(root, 'button', 'Change your look'));
    click(document.querySelector('button[aria-label="Next: Skin"]'));
    // Nothing changes until "Done".
    expect(store.get().myAvatar.sk).toBe(1);
    click(byText(document, 'button', 'Done'));
    await flush();
    expect(store.get().myAvatar.sk).toBe(2);
    expect(JSON.parse(localStorage.getItem('slatebay.avatar') ?? '{}')).toMatchObject({ sk: 2 });
    click(byText(root, 'button', 'Change your look'));
    act(() => {
      for (let i = 0; i < 5; i++) document.querySelector<HTMLButtonElement>('button[aria-label="Next: Skin"]')?.click();
    });
    click(byText(document, 'button', 'Done'));
    await flush();
    // Six skins: the seventh step comes round to the first.
    expect(store.get().myAvatar.sk).toBe(1);
  });
});
