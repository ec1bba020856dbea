// @vitest-environment happy-dom
// The status picker, the actions on a person and the announcements of who
// comes near and who leaves.
import type { Status } from '@zarn/contract';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import type { PersonRecord } from '../store/types';
import { flush, render, type Rendered } from '../test/render';
import { NearbyAnnouncer } from './NearbyAnnouncer';
import { PersonActions } from './PersonActions';
import { StatusPicker } from './StatusPicker';

let store: AppStore;
let view: Rendered | undefined;
const actions = {
  setStatus: vi.fn<(status: Status) => boolean>(() => true),
  goToPerson: vi.fn<(id: number) => boolean>(() => true),
  follow: vi.fn<(id: number) => boolean>(() => true),
  wave: vi.fn<(id: number) => boolean>(() => true),
};

const person = (id: number, n: string): [number, PersonRecord] => [id, { id, n, s: 'available' }];

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  for (const action of Object.values(actions)) action.mockClear();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
});

describe('the status picker', () => {
  it('shows the own status in the page language and sets the one chosen', async () => {
    setLocale('ru');
    store.patch({ status: 'away' });
    view = await render(<StatusPicker store={store} actions={actions} />);
    const select = view.container.querySelector('select');
    expect(select?.value).toBe('away');
    expect([...(select?.options ?? [])].map((o) => o.textContent)).toEqual(['На связи', 'Занят(а)', 'Нет на месте', 'Невидимка']);
    expect(view.container.querySelector('label')?.textContent).toBe('Ваш статус');
    if (!select) throw new Error('no select');
    select.value = 'busy';
    select.dispatchEvent(new Event('change', { bubbles: true }));
    expect(actions.setStatus).toHaveBeenCalledWith('busy');
  });
});

describe('the actions on a person', () => {
  it.each([
    ['Walk to Ann', 'goToPerson'],
    ['Follow Ann', 'follow'],
    ['Wave at Ann', 'wave'],
  ] as const)('"%s" sends %s for that person only', async (label, sent) => {
    view = await render(<PersonActions id={4} name="Ann" actions={actions} />);
    const button = view.container.querySelector<HTMLElement>(`[aria-label="${label}"]`);
    button?.click();
    for (const name of ['goToPerson', 'follow', 'wave'] as const) {
      expect(actions[name]).toHaveBeenCalledTimes(name === sent ? 1 : 0);
      if (name === sent) expect(actions[name]).toHaveBeenCalledWith(4);
    }
  });
});

describe('the announcements of who is near', () => {
  const said = () => view?.container.querySelector('[role="status"]')?.textContent ?? '';

  it('says who comes near and who leaves, in the page language, even after they left the office', async () => {
    store.patch({ ready: true, roster: new Map([person(4, 'Ann'), person(5, 'Bob')]) });
    view = await render(<NearbyAnnouncer store={store} />);
    expect(said()).toBe('');
    store.patch({ near: [4] });
    await flush();
    expect(said()).toBe('Ann is near you.');
    store.patch({ near: [5] });
    await flush();
    expect(said()).toBe('Bob is near you. Ann moved away.');
    setLocale('ru');
    store.patch({ roster: new Map([person(4, 'Ann')]), near: [] });
    await flush();
    expect(said()).toBe('Bob отошёл(а).');
  });

  it('says the same words again as a new announcement', async () => {
    store.patch({ ready: true, roster: new Map([person(4, 'Ann')]) });
    view = await render(<NearbyAnnouncer store={store} />);
    store.patch({ near: [4] });
    await flush();
    const first = view.container.querySelector('[role="status"] span');
    store.patch({ near: [] });
    await flush();
    store.patch({ near: [4] });
    await flush();
    expect(said()).toBe('Ann is near you.');
    expect(view.container.querySelector('[role="status"] span')).not.toBe(first);
  });

  it('stays silent while the office is not ready', async () => {
    store.patch({ ready: false, roster: new Map([person(4, 'Ann')]) });
    view = await render(<NearbyAnnouncer store={store} />);
    store.patch({ near: [4] });
    await flush();
    expect(said()).toBe('');
    // Once ready, only later changes are told.
    store.patch({ ready: true });
    await flush();
    expect(said()).toBe('');
  });
});
