// @vitest-environment happy-dom
// The office's object dialog and profile card.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeApi } from '../../test/fakeApi';
import { act } from 'react';
import { byText, click, flush, render, type Rendered } from '../../test/render';

// The store is a module singleton, as in the page: each test loads it afresh.
async function loadOverlays() {
  vi.resetModules();
  const locale = await import('../../i18n/locale');
  locale.setLocale('en');
  const { appStore } = await import('../../store');
  const overlays = await import('./Overlays');
  return { appStore, ...overlays };
}

describe('office overlays', () => {
  let view: Rendered | undefined;
  beforeEach(() => {
    localStorage.clear();
  });
  afterEach(() => {
    view?.unmount();
    view = undefined;
    vi.unstubAllGlobals();
  });

  it.each([
    ['https://pictures.example/cat.png', 'https://pictures.example/cat.png'],
    ['http://pictures.example/cat.png', null],
    ['https://trusted.example@pictures.example/cat.png', null],
    ['https://user:secret@pictures.example/cat.png', null],
    ['javascript:alert(1)', null],
  ])('a prop address %s is shown as %s', async (address, shown) => {
    const { httpsAddress } = await loadOverlays();
    expect(httpsAddress(address)).toBe(shown);
  });

  it('an image loads only when asked, without referrer, and says so when it fails; one with credentials in its address shows as text', async () => {
    const { appStore, ObjectDialog } = await loadOverlays();
    appStore.patch({ object: { k: 'image', l: 'Cat', d: 'https://pictures.example/cat.png' } });
    view = await render(<ObjectDialog />);
    expect(view.container.querySelector('img')).toBeNull();
    expect(view.container.textContent).toContain('pictures.example');
    click(byText(view.container, 'button', 'Show the picture'));
    const image = view.container.querySelector('img');
    expect(image?.getAttribute('src')).toBe('https://pictures.example/cat.png');
    expect(image?.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(view.container.textContent).not.toContain('The image could not be loaded.');
    act(() => {
      image?.dispatchEvent(new Event('error'));
    });
    expect(view.container.textContent).toContain('The image could not be loaded.');
    expect(view.container.querySelector('img')).not.toBeNull();
    view.unmount();
    appStore.patch({ object: { k: 'image', l: 'Cat', d: 'https://a.example@pictures.example/cat.png' } });
    view = await render(<ObjectDialog />);
    expect(view.container.querySelector('img')).toBeNull();
    expect(view.container.querySelector('button.object-show')).toBeNull();
  });

  it('an embed opens only when asked, in a sandboxed frame without referrer', async () => {
    const { appStore, ObjectDialog } = await loadOverlays();
    appStore.patch({ object: { k: 'embed', l: 'Board', d: 'https://boards.example/b/1' } });
    view = await render(<ObjectDialog />);
    expect(view.container.querySelector('iframe')).toBeNull();
    click(byText(view.container, 'button', 'Show the page'));
    const frame = view.container.querySelector('iframe');
    expect(frame?.getAttribute('src')).toBe('https://boards.example/b/1');
    expect(frame?.getAttribute('sandbox')).toBe('allow-scripts allow-forms');
    expect(frame?.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(frame?.getAttribute('title')).toBe('Board');
    // Another object asks again.
    act(() => {
      appStore.patch({ object: { k: 'embed', l: 'Other', d: 'https://boards.example/b/2' } });
    });
    expect(view.container.querySelector('iframe')).toBeNull();
  });

  it('a note that names a pull request shows its source instead of the note text', async () => {
    const api = fakeApi({ 'GET /api/providers/pulls/pr-7': { source: 'diff --git a b' } });
    const { appStore, ObjectDialog } = await loadOverlays();
    appStore.patch({ object: { k: 'note', l: 'Review', d: 'zarn.github.pr/pr-7' } });
    view = await render(<ObjectDialog />);
    await flush();
    expect(api.of('GET /api/providers/pulls/pr-7')).toHaveLength(1);
    expect(view.container.querySelector('.pull-request')?.textContent).toBe('diff --git a b');
    expect(view.container.textContent).not.toContain('zarn.github.pr/');
  });

  it('the profile card shows what the person shares from connected providers', async () => {
    const api = fakeApi({
      'GET /api/providers/profile/12': { track: { id: '4uLU6hMCjMI75M1A2tKUQC', name: 'Song', artists: [{ name: 'A' }] }, pulls: [] },
    });
    const { appStore, ProfileCard } = await loadOverlays();
    appStore.patch({ profile: 12 });
    view = await render(<ProfileCard />);
    await flush();
    expect(api.of('GET /api/providers/profile/12')).toHaveLength(1);
    expect(view.container.textContent).toContain('Listening on Spotify');
  });
});
