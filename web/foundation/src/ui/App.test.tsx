// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { byText, click, flush, press, render, waitForElement, type Rendered } from '../test/render';

// Each test loads the page modules afresh: the store and router are
// module singletons, as in the page.
async function loadPage(me: unknown, options: { narrow?: boolean } = {}) {
  vi.resetModules();
  vi.stubGlobal(
    'fetch',
    vi.fn((input: RequestInfo | URL) => {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
      if (url.endsWith('/api/me')) return Promise.resolve(Response.json(me));
      if (url.endsWith('/api/spaces'))
        return Promise.resolve(Response.json({ spaces: [{ slug: 'team', name: 'Team' }], canCreate: false }));
      return Promise.resolve(new Response('', { status: 404 }));
    }),
  );
  const narrow = options.narrow ?? false;
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: query.includes('max-width: 800px') ? narrow : false,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  }));
  const locale = await import('../i18n/locale');
  locale.setLocale('en');
  const { appStore } = await import('../store');
  const { App } = await import('./App');
  return { appStore, App, locale };
}

const SIGNED_IN = { authenticated: true, id: 5, kind: 'account', space: { slug: 'team', name: 'Team' } };

describe('app root', () => {
  let view: Rendered | undefined;
  beforeEach(() => {
    localStorage.clear();
    window.history.replaceState(null, '', '/s/team');
    document.body.innerHTML = '';
  });
  afterEach(() => {
    view?.unmount();
    view = undefined;
    vi.unstubAllGlobals();
  });

  it('shows the loading screen, then the entry screen for a visitor who is not signed in', async () => {
    const { App, appStore } = await loadPage({ authenticated: false });
    view = await render(<App />);
    await flush();
    expect(appStore.get().phase).toBe('join');
    expect(view.container.querySelector('h1')?.textContent).toBe('Join Zarn');
  });

  it('an answer that cannot be read leads to the entry screen', async () => {
    const { App, appStore } = await loadPage('not an object');
    view = await render(<App />);
    await flush();
    expect(appStore.get().phase).toBe('join');
  });

  it('a signed-in user meets the welcome dialog; "Enter without devices" enters the office with devices off', async () => {
    const { App, appStore } = await loadPage(SIGNED_IN);
    view = await render(<App />);
    await flush();
    expect(appStore.get()).toMatchObject({ phase: 'play', space: { slug: 'team', name: 'Team' }, kind: 'account' });
    const welcome = view.container.querySelector('[role="dialog"]');
    expect(welcome?.querySelector('h2')?.textContent).toBe('Welcome to your office');
    click(byText(view.container, 'button', 'Enter without devices'));
    expect(appStore.get()).toMatchObject({ welcome: false, consent: false, micWant: false, camWant: false });
    expect(view.container.querySelector('nav.rail')).not.toBeNull();
    expect(view.container.querySelector('[role="application"]')?.getAttribute('aria-label')).toBe('Office map');
  });

  it('"Camera and microphone" opens the media settings', async () => {
    const { App } = await loadPage(SIGNED_IN);
    view = await render(<App />);
    await flush();
    click(byText(view.container, 'button', 'Camera and microphone'));
    const dialog = await waitForElement(view.container, '[role="dialog"]');
    expect(dialog.querySelector('h2')?.textContent).toBe('Camera and microphone');
    expect(dialog.textContent).toContain('Device settings are not available yet.');
  });

  async function enterOffice(options: { narrow?: boolean } = {}) {
    const page = await loadPage(SIGNED_IN, options);
    view = await render(<page.App />);
    await flush();
    click(byText(view.container, 'button', 'Enter without devices'));
    return { ...page, view };
  }

  it('Ctrl+F opens the people pane and focuses its search', async () => {
    const { view: office } = await enterOffice({ narrow: true });
    expect(office.container.querySelector('.sidebar')).toBeNull();
    press(window, 'f', { ctrlKey: true });
    const search = office.container.querySelector('.sidebar input[type="search"]');
    expect(search).not.toBeNull();
    expect(document.activeElement).toBe(search);
    // On a narrow screen the pane takes the place of the map.
    expect(office.container.querySelector('.office')?.className).toContain('narrow has-pane');
  });

  it('"?" opens the shortcuts list, but not while typing; M toggles the minimap setting', async () => {
    const { view: office, appStore } = await enterOffice();
    const search = office.container.querySelector<HTMLInputElement>('.sidebar input');
    search?.focus();
    press(search ?? window, '?');
    press(search ?? window, 'm');
    expect(office.container.querySelector('[role="dialog"]')).toBeNull();
    expect(appStore.get().settings.minimap).toBe(true);
    search?.blur();

    press(window, 'm');
    expect(appStore.get().settings.minimap).toBe(false);
    press(window, '?');
    const dialog = await waitForElement(office.container, '[role="dialog"]');
    expect(dialog.querySelector('h2')?.textContent).toBe('Keyboard shortcuts');
    const rows = [...dialog.querySelectorAll('.shortcut')].map((row) => [
      row.querySelector('dt')?.textContent,
      row.querySelector('dd')?.textContent,
    ]);
    expect(rows).toEqual([
      ['W A S D or arrows', 'Move'],
      ['Shift or R', 'Run while held / always run'],
      ['Double-click', 'Run to a spot'],
      ['X', 'Use a nearby note, website, image or whiteboard'],
      ['1-7', 'Reactions'],
      ['Z', 'Dance'],
      ['H', 'Raise or lower your hand'],
      ['M', 'Show or hide the minimap'],
      ['Esc', 'Close dialogs and expanded screens'],
      ['?', 'This list'],
    ]);
  });

  it('a pane event shows its pane, and only one pane at a time', async () => {
    const { view: office } = await enterOffice();
    const { sendPageEvent } = await import('../events/pageEvents');
    act(() => {
      sendPageEvent('zarn:music');
    });
    expect([...office.container.querySelectorAll('[data-pane]')].map((pane) => pane.getAttribute('data-pane'))).toEqual(['music']);
    act(() => {
      sendPageEvent('zarn:dm', 7);
    });
    expect([...office.container.querySelectorAll('[data-pane]')].map((pane) => pane.getAttribute('data-pane'))).toEqual(['chat']);
  });

  it('every view follows a language change', async () => {
    const { view: office, locale } = await enterOffice();
    act(() => {
      locale.setLocale('ru');
    });
    expect(office.container.querySelector('[role="application"]')?.getAttribute('aria-label')).toBe('Карта офиса');
    expect(byText(office.container, 'nav button', 'Настройки')).toBeDefined();
  });

  it('the connection pill warns while the link is down', async () => {
    const { view: office, appStore } = await enterOffice();
    act(() => {
      appStore.patch({ conn: 'reconnecting' });
    });
    expect(office.container.querySelector('.conn-pill')?.textContent).toBe('Reconnecting…');
    act(() => {
      appStore.patch({ conn: 'replaced' });
    });
    expect(office.container.querySelector('.conn-pill')?.textContent).toBe('Session opened in another tab.');
    act(() => {
      appStore.patch({ conn: 'open' });
    });
    expect(office.container.querySelector('.conn-pill')).toBeNull();
  });
});
