// @vitest-environment happy-dom
// The account pieces of the office: sign-out, the profile, the card that
// offers to save a legacy account, new spaces and invitation links.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AdminInvites } from '../invites/AdminInvites';
import { InviteDialog } from '../invites/InviteDialog';
import { createInviteLink, copyText, GUEST_LINK } from '../invites/invites';
import { createSpace } from '../spaces/createSpace';
import { AppStore } from '../store/appStore';
import { DEFAULT_AVATAR } from '../store/records';
import { fakeApi, json } from '../test/fakeApi';
import { byText, click, field, flush, render, submit, typeInto, type Rendered } from '../test/render';
import { changeFriendship } from './friendship';
import { saveProfile, signOut } from './profileActions';
import { storeFromStorage } from '../store/initialState';

let store: AppStore;
let view: Rendered | undefined;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  setLocale('en');
  store = storeFromStorage();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.unstubAllGlobals();
});

describe('sign-out', () => {
  it('withdraws the device consent and goes to "/"', async () => {
    fakeApi({ 'POST /api/auth/logout': new Response(null, { status: 204 }) });
    localStorage.setItem('zarn.deviceConsent', '5');
    const navigate = vi.fn();
    expect(await signOut(store, navigate)).toBe(true);
    expect(localStorage.getItem('zarn.deviceConsent')).toBeNull();
    expect(navigate).toHaveBeenCalledWith('/');
  });

  it.each([
    ['a refusal', json({ code: 'origin' }, 403)],
    ['a network failure', new TypeError('offline')],
  ])('%s keeps everything and says so', async (_name, answer) => {
    fakeApi({ 'POST /api/auth/logout': answer });
    localStorage.setItem('zarn.deviceConsent', '5');
    const navigate = vi.fn();
    expect(await signOut(store, navigate)).toBe(false);
    expect(localStorage.getItem('zarn.deviceConsent')).toBe('5');
    expect(navigate).not.toHaveBeenCalled();
    expect(store.get().toast).toBe('Could not sign out. Try again.');
  });
});

describe('profile', () => {
  it('saves name and look, remembers the name and says so', async () => {
    const api = fakeApi({ 'PUT /api/profile': new Response(null, { status: 204 }) });
    store.patch({ myAvatar: { ...DEFAULT_AVATAR, hc: 5 } });
    expect(await saveProfile(store, 'Ann')).toBe(true);
    expect(api.of('PUT /api/profile')[0]?.body).toEqual({ name: 'Ann', avatar: { ...DEFAULT_AVATAR, hc: 5 } });
    expect(localStorage.getItem('slatebay.name')).toBe('Ann');
    expect(store.get().toast).toBe('Profile updated');
  });

  it('a failure says so and keeps the saved name', async () => {
    fakeApi({ 'PUT /api/profile': json({ code: 'name' }, 400) });
    localStorage.setItem('slatebay.name', 'Old');
    expect(await saveProfile(store, 'New')).toBe(false);
    expect(localStorage.getItem('slatebay.name')).toBe('Old');
    expect(store.get().toast).toBe('Could not save the profile');
  });
});

describe('the "Save your account" card', () => {
  async function show() {
    vi.resetModules();
    const page = await import('../store');
    const { SaveAccountCard } = await import('./SaveAccountCard');
    view = await render(<SaveAccountCard />);
    return page.appStore;
  }

  it.each([
    ['legacy', '', true],
    ['account', '', false],
    ['guest', '', false],
    ['legacy', '1', false],
  ])('kind %j, postponed %j: shown %s', async (kind, later, shown) => {
    if (later !== '') sessionStorage.setItem('zarn.saveLater', later);
    const appStore = await show();
    appStore.patch({ kind: kind as 'legacy' });
    await flush();
    expect(view?.container.textContent.includes('Add an email and a password so you never lose your spaces and look.')).toBe(shown);
  });

  it('"Add email and password" opens the prompt to save; "Later" hides it for the tab', async () => {
    const appStore = await show();
    appStore.patch({ kind: 'legacy' });
    await flush();
    click(byText(view?.container ?? document, 'button', 'Add email and password'));
    expect(appStore.get().authPrompt).toEqual({ reason: 'save' });
    appStore.patch({ authPrompt: null });
    await flush();
    click(byText(view?.container ?? document, 'button', 'Later'));
    expect(sessionStorage.getItem('zarn.saveLater')).toBe('1');
    expect(view?.container.querySelector('section')).toBeNull();
  });
});

describe('new space from the office', () => {
  let slug = 'lobby';
  beforeEach(() => {
    slug = 'lobby';
  });
  const routing = () => ({ switchSpace: vi.fn(), loadSpaces: vi.fn(() => Promise.resolve(true)), currentSlug: () => slug });

  it('switches to the new space and reloads the list', async () => {
    const api = fakeApi({ 'POST /api/spaces': { slug: 'studio', name: 'Studio' } });
    const r = routing();
    expect(await createSpace(store, r, 'Studio')).toEqual({ ok: true });
    expect(api.of('POST /api/spaces')[0]?.body).toEqual({ space: 'Studio' });
    expect(r.switchSpace).toHaveBeenCalledWith('studio', 'Studio');
    expect(r.loadSpaces).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      'went to another space',
      () => {
        slug = 'elsewhere';
      },
      1,
    ],
    [
      'became someone else',
      () => {
        store.patch({ meId: 9 });
      },
      0,
    ],
  ])('an answer that arrives after the user %s does not switch', async (_name, moveOn, listReloads) => {
    fakeApi({
      'POST /api/spaces': () => {
        moveOn();
        return { slug: 'studio', name: 'Studio' };
      },
    });
    const r = routing();
    expect(await createSpace(store, r, 'Studio')).toEqual({ ok: false, error: '' });
    expect(r.switchSpace).not.toHaveBeenCalled();
    expect(r.loadSpaces).toHaveBeenCalledTimes(listReloads);
  });

  it.each([
    ['an answer without a text name', { slug: 'studio' }, 'Could not create the space. Please try again.', null],
    ['code "account"', json({ code: 'account' }, 403), '', { reason: 'needed' }],
    ['409', json({ code: 'limit' }, 409), 'You already created as many spaces as one person may.', null],
    ['403 with a text', json({ code: 'closed', error: 'Creating spaces is paused.' }, 403), 'Creating spaces is paused.', null],
    ['403 without a text', json({ code: 'closed' }, 403), 'Could not create the space. Please try again.', null],
    ['a network failure', new TypeError('offline'), 'Could not create the space. Please try again.', null],
  ])('%s', async (_name, answer, error, prompt) => {
    fakeApi({ 'POST /api/spaces': answer });
    const r = routing();
    expect(await createSpace(store, r, 'Studio')).toEqual({ ok: false, error });
    expect(store.get().authPrompt).toEqual(prompt);
    expect(r.switchSpace).not.toHaveBeenCalled();
  });
});

describe('invitation links', () => {
  it('a guest link is one use for 24 hours, on the page origin', async () => {
    const api = fakeApi({ 'POST /api/invites': { path: '/s/team?invite=abc', id: 1, expiresAt: 2 } });
    expect(await createInviteLink(GUEST_LINK, 'https://office.example')).toBe('https://office.example/s/team?invite=abc');
    expect(api.of('POST /api/invites')[0]?.body).toEqual({ role: 'guest', maxUses: 1, hours: 24 });
  });

  it.each([
    ['a refusal', json({ code: 'role' }, 403)],
    ['an answer without a path', { id: 1 }],
    ['a path to another site', { path: 'https://evil.example/' }],
  ])('%s makes no link', async (_name, answer) => {
    fakeApi({ 'POST /api/invites': answer });
    expect(await createInviteLink(GUEST_LINK)).toBeNull();
  });

  it.each([
    ['no clipboard', null, false],
    ['a clipboard that refuses', { writeText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) }, false],
    ['a clipboard', { writeText: () => Promise.resolve() }, true],
  ])('copying with %s', async (_name, clipboard, copied) => {
    expect(await copyText('x', clipboard)).toBe(copied);
  });

  it('"Invite to office" shows the link selected for copying by hand when the clipboard refuses', async () => {
    fakeApi({ 'POST /api/invites': { path: '/s/team?invite=abc' } });
    view = await render(<InviteDialog onClose={vi.fn()} clipboard={{ writeText: () => Promise.reject(new Error('no')) }} />);
    await flush();
    const link = view.container.querySelector<HTMLInputElement>('input[readonly]');
    expect(link?.value).toBe(`${window.location.origin}/s/team?invite=abc`);
    expect(view.container.querySelector('[role="status"]')?.textContent).toBe('Could not copy the link. Select it and copy it manually.');
  });

  it('an administrator picks role, uses and hours', async () => {
    const api = fakeApi({ 'POST /api/invites': { path: '/s/team?invite=adm' } });
    const written: string[] = [];
    view = await render(
      <AdminInvites
        clipboard={{
          writeText: (text) => {
            written.push(text);
            return Promise.resolve();
          },
        }}
      />,
    );
    const root = view.container;
    const select = root.querySelector('select');
    if (!select) throw new Error('no role choice');
    act(() => {
      select.value = 'admin';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    typeInto(field(root, 'Number of uses'), '5');
    typeInto(field(root, 'Valid for (hours)'), '72');
    submit(root.querySelector('form'));
    await flush();
    expect(api.of('POST /api/invites')[0]?.body).toEqual({ role: 'admin', maxUses: 5, hours: 72 });
    expect(written).toEqual([`${window.location.origin}/s/team?invite=adm`]);
    expect(root.textContent).toContain('Link copied');

    typeInto(field(root, 'Number of uses'), '0');
    expect(root.querySelector<HTMLButtonElement>('button[type="submit"]')?.disabled).toBe(true);
  });
});

describe('friendship', () => {
  it.each([
    ['asking answers the new state', 'POST', { friend: 'out' }, 'out', null, ''],
    ['ending answers no friendship', 'DELETE', { friend: '' }, '', null, ''],
    ['401 asks to sign in', 'POST', json({ code: 'account' }, 401), null, { reason: 'needed' }, ''],
    ['another failure says so', 'POST', json({ code: 'guest' }, 403), null, null, 'Could not change the friendship'],
    ['an answer without a state says so', 'POST', { ok: true }, null, null, 'Could not change the friendship'],
  ])('%s', async (_name, method, answer, state, prompt, toast) => {
    const api = fakeApi({ [`${method} /api/friends/9`]: answer });
    expect(await changeFriendship(store, 9, method === 'POST')).toBe(state);
    expect(api.of(`${method} /api/friends/9`)).toHaveLength(1);
    expect(store.get()).toMatchObject({ authPrompt: prompt, toast });
  });
});

describe('the sign-in prompt form and the door dialog', () => {
  it.each([
    ['', 'login'],
    ['guest', 'register'],
    ['legacy', 'register'],
  ])('kind %j starts on %s', async (kind, step) => {
    vi.resetModules();
    const page = await import('../store');
    page.appStore.patch({ kind: kind as '' });
    const { PromptSignIn } = await import('./PromptSignIn');
    view = await render(<PromptSignIn reason="needed" reload={vi.fn()} />);
    expect(view.container.querySelector('form')?.getAttribute('data-step')).toBe(step);
  });

  it('completing the prompt reloads the page', async () => {
    vi.resetModules();
    fakeApi({ 'POST /api/auth/login': { id: 2 } });
    const { PromptSignIn } = await import('./PromptSignIn');
    const reload = vi.fn();
    view = await render(<PromptSignIn reason="needed" reload={reload} />);
    submit(view.container.querySelector('form'));
    await flush();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    [false, 'This door leads to Lab. Join the space to go in: you will become one of its members.', ['Stay here', 'Join and enter']],
    [
      true,
      'This door leads to Lab. Join it as a member, or look around as a guest under your own name.',
      ['Stay here', 'Enter as a guest', 'Join and enter'],
    ],
  ])('a door dialog (guest %s) says where it leads and offers its answers', async (guest, text, buttons) => {
    vi.resetModules();
    const page = await import('../store');
    const { GateDialog } = await import('../doors/GateDialog');
    page.appStore.patch({ gate: { slug: 'lab', name: 'Lab', from: 'lobby', guest } });
    const deps = {
      store: page.appStore,
      routing: { switchSpace: vi.fn(), loadSpaces: vi.fn(() => Promise.resolve(true)) },
      currentSlug: () => 'lobby',
    };
    view = await render(<GateDialog deps={deps} />);
    const dialog = view.container.querySelector('[role="dialog"]');
    expect(dialog?.querySelector('h2')?.textContent).toBe('Enter Lab?');
    expect(dialog?.textContent).toContain(text);
    expect([...(dialog?.querySelectorAll('button') ?? [])].map((button) => button.textContent)).toEqual(buttons);
    click(byText(view.container, 'button', 'Stay here'));
    await flush();
    expect(page.appStore.get().gate).toBeNull();
    expect(deps.routing.switchSpace).not.toHaveBeenCalled();
  });
});
