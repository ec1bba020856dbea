// @vitest-environment happy-dom
// The follow request and the wave card: what they show and what each answer sends.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { byText, click, flush, render, type Rendered } from '../test/render';
import { LeadRequestDialog, WaveCard, type SocialActions } from './SocialCards';
import { storeFromStorage } from '../store/initialState';

let store: AppStore;
let actions: { [K in keyof SocialActions]: ReturnType<typeof vi.fn<(id: number) => boolean>> };
let view: Rendered | undefined;

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  const sent = () => vi.fn<(id: number) => boolean>(() => true);
  actions = { follow: sent(), wave: sent(), goToPerson: sent() };
});
afterEach(() => {
  view?.unmount();
  view = undefined;
});

describe('the follow request', () => {
  it.each([
    ['Follow them', 1],
    ['Not now', 0],
  ])('"%s" closes the dialog and sends %i follow', async (button, follows) => {
    store.patch({ leadRequest: { id: 7, name: 'Ann' } });
    view = await render(<LeadRequestDialog store={store} actions={actions} />);
    expect(view.container.querySelector('[role="dialog"]')?.textContent).toContain('Ann would like to show you around. Follow them?');
    click(byText(view.container, 'button', button));
    await flush();
    expect(actions.follow).toHaveBeenCalledTimes(follows);
    if (follows) expect(actions.follow).toHaveBeenCalledWith(7);
    expect(store.get().leadRequest).toBeNull();
    expect(view.container.querySelector('[role="dialog"]')).toBeNull();
  });

  it('shows nothing without a request or for a record without a person', async () => {
    view = await render(<LeadRequestDialog store={store} actions={actions} />);
    expect(view.container.innerHTML).toBe('');
    store.patch({ leadRequest: { id: 0, name: 'Nobody' } });
    await flush();
    expect(view.container.innerHTML).toBe('');
  });
});

describe('the wave card', () => {
  it.each([
    ['Wave back', 'wave'],
    ['Walk to them', 'goToPerson'],
    ['Dismiss', null],
  ] as const)('"%s" answers and closes the card', async (button, sent) => {
    store.patch({ wave: { id: 9, name: 'Bob' } });
    view = await render(<WaveCard store={store} actions={actions} />);
    expect(view.container.textContent).toContain('Bob waved at you 👋');
    const target = button === 'Dismiss' ? view.container.querySelector('[aria-label="Dismiss"]') : byText(view.container, 'button', button);
    click(target);
    await flush();
    for (const name of ['wave', 'goToPerson'] as const) {
      expect(actions[name]).toHaveBeenCalledTimes(name === sent ? 1 : 0);
      if (name === sent) expect(actions[name]).toHaveBeenCalledWith(9);
    }
    expect(store.get().wave).toBeNull();
    expect(view.container.textContent).toBe('');
  });
});
