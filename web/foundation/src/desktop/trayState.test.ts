// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { storeFromStorage } from '../store/initialState';
import { postToHost } from './hostBridge';
import { presentsAsDesktopApp, readHostFlags } from './hostFlags';
import type { HostCommand } from './integration';
import { packTrayState, TRAY_FIELDS, TrayStateBridge, trayState } from './trayState';

function bridgeWindow(extra: object = {}) {
  const posted: unknown[] = [];
  const win = {
    ipc: {
      postMessage: (text: string) => {
        posted.push(JSON.parse(text));
      },
    },
    top: undefined as unknown,
    ...extra,
  };
  win.top = win;
  return { win, posted };
}

beforeEach(() => {
  sessionStorage.clear();
});

describe('the tray state', () => {
  it('is sent again only when one of its eight flags changes, and a language switch toggles "russian"', () => {
    const store = storeFromStorage();
    store.patch({ phase: 'play', ready: true, conn: 'open', status: 'available', micWant: true, camWant: false });
    let lang = 'en';
    const { win, posted } = bridgeWindow();
    const bridge = new TrayStateBridge(win, store.get, () => lang);
    store.subscribe(bridge.update);
    bridge.update();
    store.patch({ toast: 'saved' });
    store.patch({ office: 'Studio', roster: new Map() });
    expect(posted).toHaveLength(1);
    expect(posted[0]).toEqual({
      ready: true,
      available: true,
      micOn: true,
      camOn: false,
      needConsent: false,
      micEnabled: false,
      camEnabled: false,
      russian: false,
    });
    lang = 'ru';
    bridge.update();
    lang = 'en';
    bridge.update();
    expect(posted.map((p) => (p as { russian: boolean }).russian)).toEqual([false, true, false]);
    store.patch({ status: 'away' });
    expect(posted).toHaveLength(4);
    expect(posted[3]).toMatchObject({ available: false });
  });

  it('goes out without the capabilities flag, but not from a frame', () => {
    const store = storeFromStorage();
    const top = bridgeWindow();
    new TrayStateBridge(top.win, store.get, () => 'en').update();
    expect(top.posted).toHaveLength(1);
    const frame = bridgeWindow();
    frame.win.top = {};
    new TrayStateBridge(frame.win, store.get, () => 'en').update();
    expect(frame.posted).toEqual([]);
  });

  const flags: readonly { readonly name: string; readonly patch: object; readonly on: readonly (typeof TRAY_FIELDS)[number][] }[] = [
    { name: 'outside the office', patch: { phase: 'join', ready: false, status: 'busy', micWant: false }, on: [] },
    {
      name: 'ready with calls offered and consent given',
      patch: { phase: 'play', ready: true, status: 'busy', mediaAvailable: true, consent: true, micWant: false },
      on: ['ready', 'micEnabled', 'camEnabled'],
    },
    {
      name: 'calls offered without consent, audio only',
      patch: { phase: 'play', ready: true, status: 'available', mediaAvailable: true, consent: false, micWant: false, audioOnly: true },
      on: ['ready', 'available', 'needConsent', 'micEnabled'],
    },
    {
      name: 'in a live call: the live devices, not the wanted ones',
      patch: {
        phase: 'play',
        ready: true,
        status: 'busy',
        micWant: false,
        camWant: true,
        mic: true,
        cam: false,
        conv: { kind: 'c', area: '', meeting: false, name: '', members: [], state: 'live', chatKey: 1 },
      },
      on: ['ready', 'micOn'],
    },
  ];
  it.each(flags)('$name', ({ patch, on }) => {
    const store = storeFromStorage();
    const { audioOnly, ...rest } = patch as { audioOnly?: boolean };
    store.patch({ ...rest, settings: { ...store.get().settings, audioOnly: audioOnly === true } });
    const tray = trayState(store.get(), 'en');
    expect(TRAY_FIELDS.filter((f) => tray[f])).toEqual(on);
    expect(packTrayState(tray)).toBe(on.reduce((bits, f) => bits | (1 << TRAY_FIELDS.indexOf(f)), 0));
  });
});

describe('outside the host', () => {
  const COMMANDS: readonly HostCommand[] = [
    'hello',
    'watchFocus',
    'observe',
    'sampleFocus',
    'mini',
    'closeMini',
    'dragMini',
    'gpu',
    'updates',
    'checkUpdate',
    'applyUpdate',
    'openProvider',
  ];
  const windows: readonly { readonly name: string; readonly make: () => ReturnType<typeof bridgeWindow> }[] = [
    { name: 'an ordinary browser', make: () => ({ win: { top: null } as never, posted: [] }) },
    { name: 'a bridge without the capabilities flag', make: () => bridgeWindow() },
    { name: 'a capabilities flag other than 1', make: () => bridgeWindow({ __ZARN_WINDOWS_CAPABILITIES__: true }) },
    {
      name: 'a frame inside the host',
      make: () => {
        const frame = bridgeWindow({ __ZARN_WINDOWS_CAPABILITIES__: 1 });
        frame.win.top = {};
        return frame;
      },
    },
  ];
  it.each(windows)('in $name every Command returns false and sends nothing', ({ make }) => {
    const { win, posted } = make();
    for (const cmd of COMMANDS) expect(postToHost(cmd, {}, win)).toBe(false);
    expect(posted).toEqual([]);
  });

  it('inside the host a Command is sent with its fields', () => {
    const { win, posted } = bridgeWindow({ __ZARN_WINDOWS_CAPABILITIES__: 1 });
    expect(postToHost('mini', { manual: true, separate: true }, win)).toBe(true);
    expect(posted).toEqual([{ cmd: 'mini', manual: true, separate: true }]);
  });
});

describe('the host flags', () => {
  it('offer the whole catalogue, twelve entries with a separate mini window, else five', () => {
    const top = {};
    const size = (flags: object) => readHostFlags({ top, ...flags }).catalogueSize;
    expect(size({ __ZARN_ACTIVITY_CATALOG__: 2 })).toBe(Infinity);
    expect(size({ __ZARN_SEPARATE_MINI__: true })).toBe(12);
    expect(size({ __ZARN_ACTIVITY_CATALOG__: '2' })).toBe(5);
  });

  it('present the page as the desktop app for ?desktop=linux, remembered for the tab', () => {
    const browser = { top: null };
    expect(presentsAsDesktopApp(browser, '?desktop=windows')).toBe(false);
    expect(presentsAsDesktopApp(browser, '?desktop=linux')).toBe(true);
    expect(sessionStorage.getItem('zarn:linux-app-window')).toBe('1');
    expect(presentsAsDesktopApp(browser, '')).toBe(true);
    sessionStorage.clear();
    expect(presentsAsDesktopApp({ top: null, __ZARN_DESKTOP__: true }, '')).toBe(true);
  });
});
