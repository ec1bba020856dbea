// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AppStore } from '../store/appStore';
import { storeFromStorage } from '../store/initialState';
import type { Status } from '../store/types';
import { failReads, restoreStorage } from '../test/storageFault';
import { postToHost } from './hostBridge';
import { readHostFlags } from './hostFlags';
import { DesktopIntegration, type DesktopSession } from './integration';
import { CHECK_EVERY_MS } from './updates';

// A window with the host's bridge: every posted text is kept.
class FakeHostWindow extends EventTarget {
  readonly posted: Record<string, unknown>[] = [];
  readonly ipc = {
    postMessage: (text: string) => {
      this.posted.push(JSON.parse(text) as Record<string, unknown>);
    },
  };
  readonly __ZARN_DESKTOP__ = true;
  readonly __ZARN_WINDOWS_CAPABILITIES__ = 1;
  readonly __ZARN_ACTIVITY_CATALOG__ = 2;
  readonly __ZARN_SEPARATE_MINI__ = true;
  get top(): unknown {
    return this;
  }
  fire(name: string, detail?: unknown): void {
    this.dispatchEvent(detail === undefined ? new Event(name) : new CustomEvent(name, { detail }));
  }
  commands(cmd: string): Record<string, unknown>[] {
    return this.posted.filter((p) => p['cmd'] === cmd);
  }
  clear(): void {
    this.posted.length = 0;
  }
}

const POLICY_KEY = 'zarn.desktop.v1.team.7';

interface Rig {
  readonly win: FakeHostWindow;
  readonly store: AppStore;
  readonly desktop: DesktopIntegration;
  readonly activity: string[];
  readonly deskChecks: number[];
  readonly statuses: Status[];
  readonly consentAsked: { count: number };
  readonly stopped: { count: number };
  idle: boolean;
  reloads: number;
}

function rig(policy?: object): Rig {
  if (policy) localStorage.setItem(POLICY_KEY, JSON.stringify(policy));
  const win = new FakeHostWindow();
  const store = storeFromStorage();
  const activity: string[] = [];
  const deskChecks: number[] = [];
  const statuses: Status[] = [];
  const consentAsked = { count: 0 };
  const stopped = { count: 0 };
  const session: DesktopSession = {
    setStatus: (status) => {
      statuses.push(status);
      store.patch({ status });
    },
    reportActivity: (app) => activity.push(app),
    deskCheck: (id) => deskChecks.push(id),
    syncNearby: () => undefined,
    stop: () => {
      stopped.count += 1;
    },
  };
  const r: Rig = {
    win,
    store,
    activity,
    deskChecks,
    statuses,
    consentAsked,
    stopped,
    idle: true,
    reloads: 0,
    desktop: undefined as unknown as DesktopIntegration,
  };
  (r as { desktop: DesktopIntegration }).desktop = new DesktopIntegration({
    win,
    flags: readHostFlags(win),
    store,
    session,
    slug: () => 'team',
    post: (cmd, fields) => postToHost(cmd, fields, win),
    isIdle: () => r.idle,
    reload: () => {
      r.reloads += 1;
    },
    askMediaConsent: () => {
      consentAsked.count += 1;
    },
  });
  return r;
}

function goLive(r: Rig): void {
  r.store.patch({ phase: 'play', ready: true, conn: 'open', meId: 7 });
}

const PREFS = { version: '0.2.6', enrolled: true, updates: true, checking: false, pending: null, gpu: true, runningGpu: true };

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  restoreStorage();
  vi.useRealTimers();
});

describe('the Commands the page sends', () => {
  const cases: readonly {
    readonly name: string;
    readonly policy?: object;
    readonly act: (r: Rig) => void;
    readonly expected: Record<string, unknown>;
  }[] = [
    {
      name: 'start greets the host',
      act: (r) => {
        r.desktop.start();
      },
      expected: { cmd: 'hello' },
    },
    {
      name: 'focus asks for a foreground sample',
      act: (r) => {
        r.desktop.start();
        r.win.clear();
        r.win.fire('focus');
      },
      expected: { cmd: 'sampleFocus' },
    },
    {
      name: 'blur asks for a foreground sample',
      act: (r) => {
        r.desktop.start();
        r.win.clear();
        r.win.fire('blur');
      },
      expected: { cmd: 'sampleFocus' },
    },
    {
      name: 'a live office with apps to share watches the foreground',
      policy: { share: true, apps: ['terminal'] },
      act: (r) => {
        r.desktop.start();
        goLive(r);
      },
      expected: { cmd: 'watchFocus', enabled: true },
    },
    {
      name: 'a live office with apps to share observes them',
      policy: { share: true, apps: ['terminal', 'vscode', 'not-an-app'] },
      act: (r) => {
        r.desktop.start();
        goLive(r);
      },
      expected: { cmd: 'observe', apps: ['terminal', 'vscode'] },
    },
    {
      name: 'stopping in the background alone also watches the foreground',
      act: (r) => {
        r.store.patch({ settings: { ...r.store.get().settings, stopInBackground: true } });
        r.desktop.start();
        goLive(r);
      },
      expected: { cmd: 'watchFocus', enabled: true },
    },
    {
      name: 'the office stopping being live closes mini mode',
      act: (r) => {
        r.desktop.start();
        goLive(r);
        r.win.clear();
        r.store.patch({ conn: 'reconnecting' });
      },
      expected: { cmd: 'closeMini', returning: false },
    },
    {
      name: 'leaving during a live call with autoCall asks for automatic mini mode',
      policy: { autoCall: true },
      act: (r) => {
        r.desktop.start();
        goLive(r);
        r.store.patch({ conv: { kind: 'c', area: '', meeting: false, name: '', members: [], state: 'live', chatKey: 1 } });
        r.win.fire('zarn:desktop-foreground', true);
        r.win.fire('zarn:desktop-foreground', false);
      },
      expected: { cmd: 'mini', manual: false, separate: true },
    },
    {
      name: 'a desk reply "at the desk" for the latest change asks for automatic mini mode',
      policy: { autoDesk: true },
      act: (r) => {
        r.desktop.start();
        goLive(r);
        r.win.fire('zarn:desktop-foreground', true);
        r.win.fire('zarn:desktop-foreground', false);
        r.win.fire('zarn:desktop-desk', { t: 'desk_check', id: r.deskChecks.at(-1), at: true });
      },
      expected: { cmd: 'mini', manual: false, separate: true },
    },
    {
      name: 'the mini window button asks for manual mini mode',
      act: (r) => {
        r.desktop.openMini(true);
      },
      expected: { cmd: 'mini', manual: true, separate: true },
    },
    {
      name: 'background updates switched on for an installed package check at once',
      act: (r) => {
        r.desktop.start();
        r.win.fire('zarn:native-preferences', PREFS);
      },
      expected: { cmd: 'checkUpdate' },
    },
    {
      name: 'a scheduled update is applied once the office is idle',
      act: (r) => {
        r.desktop.start();
        r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0' });
        r.desktop.scheduleUpdate();
        vi.advanceTimersByTime(1000);
      },
      expected: { cmd: 'applyUpdate' },
    },
    {
      name: 'the end of the integration closes mini mode',
      act: (r) => {
        r.desktop.start();
        r.win.clear();
        r.desktop.stop();
      },
      expected: { cmd: 'closeMini', returning: false },
    },
    {
      name: 'the end of the integration stops watching',
      policy: { share: true, apps: ['terminal'] },
      act: (r) => {
        r.desktop.start();
        goLive(r);
        r.win.clear();
        r.desktop.stop();
      },
      expected: { cmd: 'watchFocus', enabled: false },
    },
    {
      name: 'the end of the integration observes nothing',
      policy: { share: true, apps: ['terminal'] },
      act: (r) => {
        r.desktop.start();
        goLive(r);
        r.win.clear();
        r.desktop.stop();
      },
      expected: { cmd: 'observe', apps: [] },
    },
  ];
  it.each(cases)('$name', ({ policy, act, expected }) => {
    vi.useFakeTimers();
    const r = rig(policy);
    act(r);
    expect(r.win.posted).toContainEqual(expected);
  });

  it('checks for an update every four hours while background updates stay on, and stops when they go off', () => {
    vi.useFakeTimers();
    const r = rig();
    r.desktop.start();
    r.win.fire('zarn:native-preferences', PREFS);
    vi.advanceTimersByTime(2 * CHECK_EVERY_MS);
    expect(r.win.commands('checkUpdate')).toHaveLength(3);
    r.win.fire('zarn:native-preferences', { ...PREFS, updates: false });
    vi.advanceTimersByTime(2 * CHECK_EVERY_MS);
    expect(r.win.commands('checkUpdate')).toHaveLength(3);
  });

  it('does not apply a scheduled update while the office is busy, and reloads when the host reports during the apply', () => {
    vi.useFakeTimers();
    const r = rig();
    r.idle = false;
    r.desktop.start();
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0' });
    r.desktop.scheduleUpdate();
    vi.advanceTimersByTime(5000);
    expect(r.win.commands('applyUpdate')).toEqual([]);
    r.idle = true;
    vi.advanceTimersByTime(1000);
    expect(r.win.commands('applyUpdate')).toHaveLength(1);
    expect(r.stopped.count).toBe(1);
    expect(r.reloads).toBe(0);
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0' });
    expect(r.reloads).toBe(1);
  });

  it('drops a scheduled update when the pending version or background updates go away', () => {
    vi.useFakeTimers();
    const r = rig();
    r.idle = false;
    r.desktop.start();
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0' });
    r.desktop.scheduleUpdate();
    expect(r.store.get().updateScheduled).toBe(true);
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: null });
    expect(r.store.get().updateScheduled).toBe(false);
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0' });
    r.idle = true;
    vi.advanceTimersByTime(5000);
    expect(r.win.commands('applyUpdate')).toEqual([]);
    r.desktop.scheduleUpdate();
    r.win.fire('zarn:native-preferences', { ...PREFS, pending: '0.3.0', updates: false });
    vi.advanceTimersByTime(5000);
    expect(r.win.commands('applyUpdate')).toEqual([]);
    expect(r.store.get().updateScheduled).toBe(false);
  });

  it('sends watchFocus and observe only when they change', () => {
    const r = rig({ share: true, apps: ['terminal'] });
    r.desktop.start();
    goLive(r);
    r.store.patch({ toast: 'hello' });
    r.store.patch({ office: 'Studio' });
    expect(r.win.commands('watchFocus')).toEqual([{ cmd: 'watchFocus', enabled: true }]);
    expect(r.win.commands('observe')).toEqual([
      { cmd: 'observe', apps: [] },
      { cmd: 'observe', apps: ['terminal'] },
    ]);
  });
});

describe('the foreground rule', () => {
  it('ignores the desk reply of the first of two quick foreground changes', () => {
    const r = rig({ autoDesk: true });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:desktop-foreground', true);
    r.win.fire('zarn:desktop-foreground', false);
    r.win.fire('zarn:desktop-foreground', true);
    r.win.fire('zarn:desktop-foreground', false);
    expect(r.deskChecks).toHaveLength(2);
    const [first, second] = r.deskChecks;
    r.win.fire('zarn:desktop-desk', { t: 'desk_check', id: first, at: true });
    expect(r.win.commands('mini')).toEqual([]);
    r.win.fire('zarn:desktop-desk', { t: 'desk_check', id: second, at: true });
    expect(r.win.commands('mini')).toHaveLength(1);
  });

  const noMini: readonly { readonly name: string; readonly act: (r: Rig) => void }[] = [
    {
      name: 'the session is locked',
      act: (r) => {
        r.win.fire('zarn:desktop-session-locked', true);
      },
    },
    {
      name: 'the window came back before the reply',
      act: (r) => {
        r.win.fire('zarn:desktop-foreground', true);
      },
    },
    {
      name: 'mini mode closed meanwhile',
      act: (r) => {
        r.win.fire('zarn:desktop-mini', false);
      },
    },
  ];
  it.each(noMini)('opens no mini mode at the desk when $name', ({ act }) => {
    const r = rig({ autoDesk: true });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:desktop-foreground', true);
    r.win.fire('zarn:desktop-foreground', false);
    const id = r.deskChecks.at(-1);
    act(r);
    r.win.fire('zarn:desktop-desk', { t: 'desk_check', id, at: true });
    expect(r.win.commands('mini')).toEqual([]);
  });

  it('while locked, leaving the window does not even ask whether the member is at the desk', () => {
    const r = rig({ autoDesk: true });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:desktop-foreground', true);
    r.win.fire('zarn:desktop-session-locked', true);
    r.win.fire('zarn:desktop-foreground', false);
    expect(r.deskChecks).toEqual([]);
    r.win.fire('zarn:desktop-session-locked', false);
    r.win.fire('zarn:desktop-foreground', true);
    r.win.fire('zarn:desktop-foreground', false);
    expect(r.deskChecks).toHaveLength(1);
  });

  it('the very first foreground event opens nothing', () => {
    const r = rig({ autoDesk: true });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:desktop-foreground', false);
    expect(r.deskChecks).toEqual([]);
    expect(r.desktop.inBackground()).toBe(true);
  });
});

describe('the activity report', () => {
  it('reports a shared app once, and "invisible" empties the observed list and reports none without changing the policy', () => {
    const r = rig({ share: true, apps: ['terminal', 'vscode'] });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:app-activity', { app: 'terminal' });
    r.win.fire('zarn:app-activity', { app: 'terminal' });
    expect(r.activity).toEqual(['terminal']);
    const stored = localStorage.getItem(POLICY_KEY);
    const policy = r.store.get().desktopPolicy;
    r.store.patch({ status: 'invisible' });
    expect(r.activity).toEqual(['terminal', '']);
    expect(r.win.commands('observe').at(-1)).toEqual({ cmd: 'observe', apps: [] });
    expect(localStorage.getItem(POLICY_KEY)).toBe(stored);
    expect(r.store.get().desktopPolicy).toBe(policy);
    r.store.patch({ status: 'available' });
    expect(r.win.commands('observe').at(-1)).toEqual({ cmd: 'observe', apps: ['terminal', 'vscode'] });
    expect(r.activity).toEqual(['terminal', '', 'terminal']);
  });

  const notReported: readonly { readonly name: string; readonly policy: object; readonly app: string | null }[] = [
    { name: 'sharing is off', policy: { share: false, apps: ['terminal'] }, app: 'terminal' },
    { name: 'the app is not in the list', policy: { share: true, apps: ['vscode'] }, app: 'terminal' },
    { name: 'the host reports no app', policy: { share: true, apps: ['terminal'] }, app: null },
  ];
  it.each(notReported)('reports nothing when $name', ({ policy, app }) => {
    const r = rig(policy);
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:app-activity', { app });
    expect(r.activity).toEqual([]);
  });

  it('a policy saved elsewhere (zarn:desktop-policy) takes effect at once', () => {
    const r = rig({ share: true, apps: ['terminal'] });
    r.desktop.start();
    goLive(r);
    r.win.fire('zarn:app-activity', { app: 'terminal' });
    localStorage.setItem(POLICY_KEY, JSON.stringify({ share: false, apps: ['terminal'] }));
    r.win.fire('zarn:desktop-policy');
    expect(r.activity).toEqual(['terminal', '']);
    expect(r.store.get().desktopPolicy.share).toBe(false);
    expect(r.win.commands('watchFocus').at(-1)).toEqual({ cmd: 'watchFocus', enabled: false });
  });

  it('a policy that cannot be read counts as the defaults', () => {
    localStorage.setItem(POLICY_KEY, JSON.stringify({ share: true, apps: ['terminal'], autoDesk: true }));
    failReads();
    const r = rig();
    r.desktop.start();
    goLive(r);
    expect(r.store.get().desktopPolicy).toEqual({ autoCall: false, autoDesk: false, blankOffice: false, share: false, apps: [] });
    expect(r.win.commands('watchFocus')).toEqual([]);
  });
});

describe('host events', () => {
  const malformed: readonly (readonly [string, unknown])[] = [
    ['zarn:desktop-foreground', 'yes'],
    ['zarn:desktop-foreground', undefined],
    ['zarn:desktop-power', null],
    ['zarn:desktop-power', { battery: 'full' }],
    ['zarn:desktop-session-locked', 1],
    ['zarn:desktop-mini', { open: true }],
    ['zarn:desktop-desk', 'desk'],
    ['zarn:desktop-desk', null],
    ['zarn:app-activity', 'terminal'],
    ['zarn:app-activity', { app: 3 }],
    ['zarn:native-preferences', { version: 2 }],
    ['zarn:native-preferences', null],
    ['zarn:desktop-action', { action: 'presence' }],
    ['zarn:desktop-action', 'dance'],
  ];
  it.each(malformed)('%s with %j is ignored without throwing', (name, detail) => {
    const r = rig({ share: true, apps: ['terminal'], autoDesk: true });
    r.desktop.start();
    goLive(r);
    const before = { state: r.store.get(), posted: r.win.posted.length };
    expect(() => {
      r.win.fire(name, detail);
    }).not.toThrow();
    expect(r.store.get()).toBe(before.state);
    expect(r.win.posted).toHaveLength(before.posted);
    expect(r.activity).toEqual([]);
  });

  it('the tray toggles presence between available and away, only while the office is shown and ready', () => {
    const r = rig();
    r.desktop.start();
    r.win.fire('zarn:desktop-action', 'presence');
    expect(r.statuses).toEqual([]);
    goLive(r);
    r.win.fire('zarn:desktop-action', 'presence');
    r.win.fire('zarn:desktop-action', 'presence');
    expect(r.statuses).toEqual(['away', 'available']);
  });

  it('the tray microphone and camera toggle the wanted devices, or ask for consent first', () => {
    const r = rig();
    r.desktop.start();
    goLive(r);
    r.store.patch({ micWant: false, camWant: false, mediaAvailable: false });
    r.win.fire('zarn:desktop-action', 'mic');
    r.win.fire('zarn:desktop-action', 'cam');
    expect(r.store.get()).toMatchObject({ micWant: true, camWant: true });
    r.store.patch({ mediaAvailable: true, consent: false });
    r.win.fire('zarn:desktop-action', 'mic');
    expect(r.consentAsked.count).toBe(1);
    expect(r.store.get().micWant).toBe(true);
  });

  it('on battery the adaptive profile drops to economy, only when the member lets performance adapt', () => {
    const r = rig();
    r.desktop.start();
    r.win.fire('zarn:desktop-power', { battery: true });
    expect(r.store.get().adaptiveProfile).toBeNull();
    r.store.patch({ settings: { ...r.store.get().settings, adaptPerformance: true } });
    r.win.fire('zarn:desktop-power', { battery: null });
    expect(r.store.get().adaptiveProfile).toBeNull();
    r.win.fire('zarn:desktop-power', { battery: true });
    expect(r.store.get().adaptiveProfile).toEqual({ profile: 'economy', reason: 'battery' });
    r.win.fire('zarn:desktop-power', { battery: false });
    expect(r.store.get().adaptiveProfile).toBeNull();
  });

  it('shows and removes the mini view as the host opens and closes mini mode', () => {
    const r = rig();
    r.desktop.start();
    r.win.fire('zarn:desktop-mini', true);
    expect(r.store.get().desktopMini).toBe(true);
    r.win.fire('zarn:desktop-mini', false);
    expect(r.store.get().desktopMini).toBe(false);
  });

  it('listens to nothing once the integration ended', () => {
    const r = rig();
    r.desktop.start();
    goLive(r);
    r.desktop.stop();
    r.win.clear();
    r.win.fire('focus');
    r.win.fire('zarn:desktop-action', 'presence');
    r.store.patch({ status: 'busy' });
    expect(r.win.posted).toEqual([]);
    expect(r.statuses).toEqual([]);
  });
});
