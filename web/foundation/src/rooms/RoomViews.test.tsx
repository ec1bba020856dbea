// @vitest-environment happy-dom
// The knock offer and dialog, the room lock and the rooms list: what they
// show for the store's state and what each button sends.
import type { AreaRecord } from '@zarn/world';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import { byText, click, flush, press, render, type Rendered } from '../test/render';
import { KnockDialog, KnockOffer } from './KnockViews';
import { LockToggle } from './LockToggle';
import { RoomsList } from './RoomsList';

const AREAS: AreaRecord[] = [
  { id: 'kitchen', name: 'Kitchen', kind: 'zone', x: 1, y: 1, w: 4, h: 4 },
  { id: 'aurora-room', name: 'Aurora room', kind: 'room', x: 6, y: 1, w: 4, h: 4 },
  { id: 'office-1', name: 'Office 1', kind: 'room', x: 11, y: 1, w: 4, h: 4, access: { mode: 'office', users: [5] } },
];

let store: AppStore;
let view: Rendered | undefined;
const actions = {
  knock: vi.fn<(n: number) => boolean>(() => true),
  answerKnock: vi.fn<(id: number, letIn: boolean) => boolean>(() => true),
  lock: vi.fn<(locked: boolean) => boolean>(() => true),
  walkToArea: vi.fn<(n: number) => boolean>(() => true),
};

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  store.patch({ areas: AREAS, meId: 3 });
  for (const action of Object.values(actions)) action.mockClear();
});
afterEach(() => {
  view?.unmount();
  view = undefined;
});

describe('the knock offer', () => {
  it.each([
    ['en', 'Knock · Aurora room'],
    ['ru', 'Постучать · Переговорная «Аврора»'],
  ] as const)('names the room in the page language (%s) and knocks on it', async (locale, text) => {
    setLocale(locale);
    store.patch({ knockable: 1 });
    view = await render(<KnockOffer store={store} actions={actions} />);
    click(byText(view.container, 'button', text));
    expect(actions.knock).toHaveBeenCalledWith(1);
  });

  it('shows nothing while no locked room is within reach', async () => {
    view = await render(<KnockOffer store={store} actions={actions} />);
    expect(view.container.innerHTML).toBe('');
  });
});

describe('the knock dialog', () => {
  it.each([
    ['Let in', true],
    ['Decline', false],
    ['Escape', false],
  ] as const)('answers %s with let-in %s', async (answer, letIn) => {
    store.patch({ knock: { id: 7, name: 'Bob', area: 'Aurora room' } });
    view = await render(<KnockDialog store={store} actions={actions} />);
    const dialog = document.querySelector('[role="dialog"]');
    expect(dialog?.textContent).toContain('Knock · Aurora room');
    expect(dialog?.textContent).toContain('Bob is knocking on Aurora room.');
    if (answer === 'Escape') press(dialog ?? window, 'Escape');
    else click(byText(document.body, 'button', answer));
    expect(actions.answerKnock).toHaveBeenCalledTimes(1);
    expect(actions.answerKnock).toHaveBeenCalledWith(7, letIn);
  });
});

describe('the room lock', () => {
  it.each([
    ['a zone', 0, [], null],
    ['an open room', 1, [], 'Lock room'],
    ['a locked room', 1, [1], 'Unlock room'],
    ["someone else's office", 2, [], null],
    ['outside every area', -1, [], null],
  ] as const)('in %s offers %s', async (_where, index, locked, label) => {
    store.patch({ currentAreaIndex: index, locked });
    view = await render(<LockToggle store={store} actions={actions} />);
    const button = view.container.querySelector('button');
    if (label === null) {
      expect(button).toBeNull();
      return;
    }
    expect(button?.textContent).toContain(label);
    click(button);
    expect(actions.lock).toHaveBeenCalledWith(locked.length === 0);
  });

  it('is offered to the owner in their own office', async () => {
    store.patch({ currentAreaIndex: 2, meId: 5 });
    view = await render(<LockToggle store={store} actions={actions} />);
    expect(view.container.textContent).toContain('Lock room');
  });
});

describe('the rooms list', () => {
  it('lists every area with who is there and whether it is locked, and walks to any but the one the member is in', async () => {
    store.patch({ currentAreaIndex: 0, areaCounts: [2, 0, 1], locked: [1] });
    view = await render(<RoomsList store={store} actions={actions} />);
    const rows = [...view.container.querySelectorAll('li')].map((li) => li.textContent);
    expect(rows).toEqual(['KitchenYou are hereHere: 2', 'Aurora roomLockedWalk to', 'Office 1Here: 1Walk to']);
    click(view.container.querySelector('[aria-label="Walk to Aurora room"]'));
    expect(actions.walkToArea).toHaveBeenCalledWith(1);
    expect(view.container.querySelector('[aria-label="Walk to Kitchen"]')).toBeNull();
  });

  it('offers to knock only on the locked room the member stands at', async () => {
    store.patch({ locked: [1, 2] });
    view = await render(<RoomsList store={store} actions={actions} />);
    expect(view.container.querySelector('[aria-label^="Knock on"]')).toBeNull();
    store.patch({ knockable: 2 });
    await flush();
    expect([...view.container.querySelectorAll('[aria-label^="Knock on"]')].map((b) => b.getAttribute('aria-label'))).toEqual([
      'Knock on Office 1',
    ]);
    click(view.container.querySelector('[aria-label="Knock on Office 1"]'));
    expect(actions.knock).toHaveBeenCalledWith(2);
  });
});
