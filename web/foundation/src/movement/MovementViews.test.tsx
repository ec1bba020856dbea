// @vitest-environment happy-dom
// Following someone and the object nearby: what they show and what they send.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import { byText, click, flush, render, type Rendered } from '../test/render';
import { FollowBanner } from './FollowBanner';
import { NearbyHint } from './NearbyHint';

let store: AppStore;
let view: Rendered | undefined;
const actions = { follow: vi.fn<(id: number) => boolean>(() => true), useNearby: vi.fn<() => void>() };

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  actions.follow.mockClear();
  actions.useNearby.mockClear();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
});

describe('following', () => {
  it('says whom the member follows, stops by following nobody, and goes when the following ends', async () => {
    store.patch({ following: { id: 4, name: 'Ann' } });
    view = await render(<FollowBanner store={store} actions={actions} />);
    expect(view.container.querySelector('[role="status"]')?.textContent).toContain('Following Ann');
    click(byText(view.container, 'button', 'Stop following'));
    expect(actions.follow).toHaveBeenCalledWith(0);
    store.patch({ following: null });
    await flush();
    expect(view.container.innerHTML).toBe('');
  });
});

describe('the object nearby', () => {
  it.each([
    ['a labelled note', { kind: 'note', label: 'Welcome' }, 'en', 'Open Welcome'],
    ['an unlabelled whiteboard', { kind: 'whiteboard', label: '' }, 'en', 'Open the whiteboard'],
    ['an unlabelled picture, in Russian', { kind: 'image', label: '' }, 'ru', 'Открыть: картинку'],
    ['an object of another kind', { kind: 'statue', label: '' }, 'en', 'Open Object'],
  ] as const)('names %s and opens it like the key X', async (_what, object, locale, text) => {
    setLocale(locale);
    store.patch({ nearby: { index: 3, x: 2, y: 2, ...object } });
    view = await render(<NearbyHint store={store} actions={actions} />);
    const button = view.container.querySelector('button');
    expect(button?.textContent).toBe(`${text} X`);
    expect(button?.getAttribute('aria-keyshortcuts')).toBe('X');
    click(button);
    expect(actions.useNearby).toHaveBeenCalledTimes(1);
  });

  it('shows nothing with nothing nearby', async () => {
    view = await render(<NearbyHint store={store} actions={actions} />);
    expect(view.container.innerHTML).toBe('');
  });
});
