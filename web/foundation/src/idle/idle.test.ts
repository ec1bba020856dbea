// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { AppState, AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import { busyReasons, isOfficeIdle, registerBusyCondition } from './idle';
import { registerPageConditions } from './pageConditions';

const CONVERSATION = { kind: 'r', area: 'aurora', meeting: false, name: 'Aurora', members: [1], state: 'live', chatKey: 1 } as const;

describe('idle test', () => {
  let store: AppStore;
  let unregister: () => void;
  const LIVE: Partial<AppState> = { phase: 'play', ready: true, conn: 'open' };

  beforeEach(() => {
    store = storeFromStorage();
    unregister = registerPageConditions(store);
    store.patch(LIVE);
    document.body.innerHTML = '';
  });
  afterEach(() => {
    unregister();
  });

  it('a live office with nothing going on is idle', () => {
    expect(busyReasons()).toEqual([]);
    expect(isOfficeIdle()).toBe(true);
  });

  it.each<[string, Partial<AppState>, string]>([
    ['the entry screen', { phase: 'join' }, 'office-not-live'],
    ['an office not drawn yet', { ready: false }, 'office-not-live'],
    ['a reconnecting link', { conn: 'reconnecting' }, 'office-not-live'],
    ['a conversation', { conv: CONVERSATION }, 'conversation'],
    ['a loudspeaker', { spotlight: { id: 2, name: 'Bob', me: false, state: 'live', floor: false } }, 'loudspeaker'],
    ['screen sharing', { sharing: true }, 'screen-sharing'],
    ['a game table', { myTable: 4 }, 'game-table'],
    ['a sign-in prompt', { authPrompt: { reason: 'needed' } }, 'sign-in-prompt'],
  ])('%s is not idle', (_name, patch, reason) => {
    store.patch(patch);
    expect(busyReasons()).toEqual([reason]);
  });

  it.each([
    ['an open dialog', '<div role="dialog"></div>', null, 'dialog'],
    ['a scrim', '<div data-scrim></div>', null, 'dialog'],
    ['a focused input', '<input id="f">', 'f', 'focused-field'],
    ['a focused select', '<select id="f"><option>a</option></select>', 'f', 'focused-field'],
    ['a focused editable element', '<div id="f" contenteditable="true" tabindex="0"></div>', 'f', 'focused-field'],
  ])('%s is not idle', (_name, html, focus, reason) => {
    document.body.innerHTML = html;
    if (focus) document.getElementById(focus)?.focus();
    expect(busyReasons()).toEqual([reason]);
  });

  it('a focused button does not count', () => {
    document.body.innerHTML = '<button id="b">x</button>';
    document.getElementById('b')?.focus();
    expect(isOfficeIdle()).toBe(true);
  });

  it('features add their own conditions and take them back; a failing one counts as busy', () => {
    let playing = true;
    const removeMusic = registerBusyCondition('room-music', () => playing);
    const removeBroken = registerBusyCondition('broken', () => {
      throw new Error('no state yet');
    });
    expect(busyReasons()).toEqual(['room-music', 'broken']);
    removeBroken();
    playing = false;
    expect(isOfficeIdle()).toBe(true);
    playing = true;
    removeMusic();
    expect(isOfficeIdle()).toBe(true);
  });
});
