// @vitest-environment happy-dom
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act } from 'react';
import { byText, click, flush, render, type Rendered } from '../test/render';

// A host that takes Commands but lends its main page to the mini window.
const posted: Record<string, unknown>[] = [];
Object.assign(window, {
  __ZARN_DESKTOP__: true,
  __ZARN_WINDOWS_CAPABILITIES__: 1,
  ipc: {
    postMessage: (text: string) => {
      posted.push(JSON.parse(text) as Record<string, unknown>);
    },
  },
});

const { DesktopLayer } = await import('./DesktopLayer');
const { appStore } = await import('../store');
const { setLocale } = await import('../i18n/locale');

let view: Rendered | undefined;

beforeAll(() => {
  setLocale('en');
});

afterEach(() => {
  view?.unmount();
});

describe('the shared mini view', () => {
  it('covers the main page, makes its content inert, and "Back to Zarn" asks the host to return', async () => {
    const root = document.createElement('div');
    root.id = 'root';
    document.body.append(root);
    view = await render(<DesktopLayer />);
    act(() => {
      appStore.patch({ desktopMini: true });
    });
    await flush();
    const cover = document.querySelector('[data-mini-cover]');
    expect(cover?.parentElement).toBe(document.body);
    expect(root.inert).toBe(true);
    click(byText(document, 'button', 'Back to Zarn'));
    expect(posted).toContainEqual({ cmd: 'closeMini', returning: true });
    act(() => {
      appStore.patch({ desktopMini: false });
    });
    expect(document.querySelector('[data-mini-cover]')).toBeNull();
    expect(root.inert).toBe(false);
    root.remove();
  });
});
