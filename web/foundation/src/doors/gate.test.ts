// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onPageEvent } from '../events/pageEvents';
import { setLocale } from '../i18n/locale';
import { AppStore } from '../store/appStore';
import { fakeApi, json } from '../test/fakeApi';
import { onGate, passGate, type DoorDeps } from './gate';
import { storeFromStorage } from '../store/initialState';

let store: AppStore;
let slug: string;
function makeDeps() {
  const routing = {
    switchSpace: vi.fn<(slug: string, name?: string, via?: string) => void>(),
    loadSpaces: vi.fn(() => Promise.resolve(true)),
  };
  return { store, routing, currentSlug: () => slug } satisfies DoorDeps;
}
let deps: ReturnType<typeof makeDeps>;

beforeEach(() => {
  localStorage.clear();
  setLocale('en');
  store = storeFromStorage();
  store.patch({ meId: 3 });
  slug = 'lobby';
  deps = makeDeps();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const DOOR = { slug: 'lab', name: 'Lab', from: 'lobby' };

describe('onGate', () => {
  it.each([
    ['go', 'lab', '', null, null],
    ['guest', 'lab', 'You are a guest in Lab.', null, null],
    ['account', null, '', { reason: 'needed' }, null],
    ['join', null, '', null, { ...DOOR, guest: false }],
    ['choose', null, '', null, { ...DOOR, guest: true }],
    ['missing', null, 'The space behind this door no longer exists.', null, null],
    ['closed', null, 'Only members of Lab can go through this door.', null, null],
  ])('mode %s', async (mode, switchedTo, toast, prompt, gate) => {
    const api = fakeApi({ 'POST /api/gate': { mode, ...DOOR } });
    await onGate(deps, 4);
    expect(api.of('POST /api/gate')[0]?.body).toEqual({ i: 4 });
    if (switchedTo === null) expect(deps.routing.switchSpace).not.toHaveBeenCalled();
    else expect(deps.routing.switchSpace).toHaveBeenCalledWith(switchedTo, 'Lab', 'lobby');
    expect(store.get()).toMatchObject({ toast, authPrompt: prompt, gate });
  });

  it('stops walking first', async () => {
    fakeApi({ 'POST /api/gate': { mode: 'go', ...DOOR } });
    const paused = vi.fn();
    const off = onPageEvent('zarn:pause-input', paused);
    await onGate(deps, 0);
    off();
    expect(paused).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a refusal', json({ code: 'gate' }, 404)],
    ['a network error', new TypeError('offline')],
  ])('%s says the door did not open', async (_name, answer) => {
    fakeApi({ 'POST /api/gate': answer });
    await onGate(deps, 1);
    expect(store.get().toast).toBe('The door did not open. Step out and walk in again.');
  });

  it('an answer that arrives after the user changed space is dropped', async () => {
    fakeApi({
      'POST /api/gate': () => {
        slug = 'elsewhere';
        return { mode: 'go', ...DOOR };
      },
    });
    await onGate(deps, 1);
    expect(deps.routing.switchSpace).not.toHaveBeenCalled();
  });
});

describe('passGate', () => {
  beforeEach(() => {
    store.patch({ gate: { ...DOOR, guest: true } });
  });

  it('"Join and enter" joins, reloads the list, says so and goes through with the door origin', async () => {
    const api = fakeApi({ 'POST /api/spaces/lab/join': { slug: 'lab', name: 'Lab', role: 'member' } });
    await passGate(deps, 'join');
    expect(api.of('POST /api/spaces/lab/join')).toHaveLength(1);
    expect(deps.routing.loadSpaces).toHaveBeenCalledTimes(1);
    expect(store.get()).toMatchObject({ gate: null, toast: 'You joined Lab.' });
    expect(deps.routing.switchSpace).toHaveBeenCalledWith('lab', 'Lab', 'lobby');
  });

  it.each([
    ['401 opens the sign-in prompt', json({ code: 'auth' }, 401), { authPrompt: { reason: 'needed' }, toast: '' }],
    [
      'another failure shows the door error',
      json({ code: 'closed' }, 403),
      { authPrompt: null, toast: 'The door did not open. Step out and walk in again.' },
    ],
  ])('%s and stays', async (_name, answer, expected) => {
    fakeApi({ 'POST /api/spaces/lab/join': answer });
    await passGate(deps, 'join');
    expect(store.get()).toMatchObject({ gate: null, ...expected });
    expect(deps.routing.switchSpace).not.toHaveBeenCalled();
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
  ])('a join answered after the user %s is dropped', async (_name, moveOn, listReloads) => {
    fakeApi({
      'POST /api/spaces/lab/join': () => {
        moveOn();
        return { slug: 'lab', name: 'Lab', role: 'member' };
      },
    });
    await passGate(deps, 'join');
    expect(deps.routing.switchSpace).not.toHaveBeenCalled();
    expect(store.get().toast).toBe('');
    expect(deps.routing.loadSpaces).toHaveBeenCalledTimes(listReloads);
  });

  it('a refused join answered after the user went to another space shows nothing', async () => {
    fakeApi({
      'POST /api/spaces/lab/join': () => {
        slug = 'elsewhere';
        return json({ code: 'auth' }, 401);
      },
    });
    await passGate(deps, 'join');
    expect(store.get()).toMatchObject({ toast: '', authPrompt: null });
  });

  it('"Enter as a guest" goes through without joining', async () => {
    const api = fakeApi({});
    await passGate(deps, 'guest');
    expect(api.calls).toHaveLength(0);
    expect(deps.routing.switchSpace).toHaveBeenCalledWith('lab', 'Lab', 'lobby');
  });

  it('"Stay here" only closes the dialog', async () => {
    const api = fakeApi({});
    await passGate(deps, 'stay');
    expect(api.calls).toHaveLength(0);
    expect(store.get().gate).toBeNull();
    expect(deps.routing.switchSpace).not.toHaveBeenCalled();
  });
});
