// @vitest-environment happy-dom
// @vitest-environment-options {"url": "https://office.example/s/team"}
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { byText, click, flush, render, type Rendered } from '../test/render';

// The host's flags and bridge, set before the page's modules read them.
const posted: Record<string, unknown>[] = [];
Object.assign(window, {
  __ZARN_DESKTOP__: true,
  __ZARN_WINDOWS_CAPABILITIES__: 1,
  __ZARN_ACTIVITY_CATALOG__: 2,
  __ZARN_SEPARATE_MINI__: true,
  ipc: {
    postMessage: (text: string) => {
      posted.push(JSON.parse(text) as Record<string, unknown>);
    },
  },
});

const { DesktopLayer, MINI_POPUP_NAME } = await import('./DesktopLayer');
const { DesktopSettings } = await import('./DesktopSettings');
const { appStore } = await import('../store');
const { setLocale } = await import('../i18n/locale');

// A window the page can fill, as the host's separate mini view is.
function fakePopup() {
  const doc = document.implementation.createHTMLDocument('');
  return { document: doc, close: vi.fn(), focus: vi.fn() };
}

let view: Rendered | undefined;

beforeAll(() => {
  setLocale('en');
});

beforeEach(() => {
  posted.length = 0;
  localStorage.clear();
  appStore.patch({ phase: 'play', ready: true, conn: 'open', meId: 7, desktopMini: false });
});

afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.restoreAllMocks();
});

describe('the separate mini view', () => {
  it('reports a blocked popup with closeMini, so the host does not stay in mini mode', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    view = await render(<DesktopLayer />);
    act(() => {
      appStore.patch({ desktopMini: true });
    });
    await flush();
    expect(open).toHaveBeenCalledWith('about:blank', MINI_POPUP_NAME, 'popup');
    expect(posted).toContainEqual({ cmd: 'closeMini', returning: false });
  });

  it('fills the popup with the page language, appearance and styles, keeps the appearance in step, and goes back to Zarn', async () => {
    const root = document.documentElement;
    root.lang = 'en';
    root.dataset['appearance'] = 'pearl';
    const style = document.createElement('style');
    style.textContent = '.mini-view { color: red; }';
    document.head.append(style);
    const popup = fakePopup();
    vi.spyOn(window, 'open').mockReturnValue(popup as unknown as Window);
    view = await render(<DesktopLayer />);
    act(() => {
      appStore.patch({ desktopMini: true });
    });
    await flush();
    const surface = popup.document;
    expect(surface.documentElement.lang).toBe('en');
    expect(surface.documentElement.dataset['appearance']).toBe('pearl');
    expect([...surface.head.querySelectorAll('style')].map((s) => s.textContent)).toContain('.mini-view { color: red; }');

    root.dataset['appearance'] = 'dusk';
    await flush();
    expect(surface.documentElement.dataset['appearance']).toBe('dusk');

    const back = byText(surface, 'button', 'Back to Zarn');
    expect(back).toBeDefined();
    click(back);
    expect(popup.close).toHaveBeenCalled();
    expect(posted).toContainEqual({ cmd: 'closeMini', returning: true });
    style.remove();
  });

  it('renders the view again when the popup loads a new blank document over the one it was given', async () => {
    vi.useFakeTimers();
    try {
      const popup = { ...fakePopup(), closed: false };
      vi.spyOn(window, 'open').mockReturnValue(popup as unknown as Window);
      view = await render(<DesktopLayer />);
      act(() => {
        appStore.patch({ desktopMini: true });
      });
      expect(byText(popup.document, 'button', 'Back to Zarn')).toBeDefined();
      // The popup's own load of about:blank comes late and replaces the document.
      popup.document = document.implementation.createHTMLDocument('');
      expect(byText(popup.document, 'button', 'Back to Zarn')).toBeUndefined();
      await act(async () => {
        await vi.advanceTimersByTimeAsync(300);
      });
      expect(popup.document.body.className).toBe('mini-surface');
      expect(byText(popup.document, 'button', 'Back to Zarn')).toBeDefined();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('the desktop settings', () => {
  it('saves "Show my active app" and the app list for this member and space, and tells the page', async () => {
    const changed = vi.fn();
    window.addEventListener('zarn:desktop-policy', changed);
    view = await render(<DesktopSettings />);
    const share = byText(view.container, 'label', 'Show my active app')?.querySelector('input');
    click(share);
    const terminal = byText(view.container, 'label', 'Terminal')?.querySelector('input');
    click(terminal);
    expect(JSON.parse(localStorage.getItem('zarn.desktop.v1.team.7') ?? 'null')).toEqual({
      autoCall: false,
      autoDesk: false,
      blankOffice: false,
      share: true,
      apps: ['terminal'],
    });
    expect(changed).toHaveBeenCalledTimes(2);
    window.removeEventListener('zarn:desktop-policy', changed);
  });

  it('sends the host switches and shows what the host reports', async () => {
    view = await render(<DesktopSettings />);
    act(() => {
      appStore.patch({
        nativePrefs: { version: '0.2.6', enrolled: true, updates: false, checking: false, pending: '', gpu: true, runningGpu: true },
      });
    });
    expect(view.container.querySelector('[data-installed-version]')?.textContent).toBe('0.2.6');
    const { container } = view;
    click(byText(container, 'label', 'Hardware acceleration')?.querySelector('input'));
    click(byText(container, 'label', 'Download Windows app updates in the background')?.querySelector('input'));
    expect(posted).toEqual([
      { cmd: 'gpu', enabled: false },
      { cmd: 'updates', enabled: true },
    ]);
  });
});
