// What the desktop host tells the page about itself, through the flags its
// start-up scripts set on the window before the page runs.
import { SESSION_KEYS, readText, tryWriteText } from '../store/storage';

export interface HostFlagWindow {
  readonly __ZARN_DESKTOP__?: unknown;
  readonly __ZARN_WINDOWS_CAPABILITIES__?: unknown;
  readonly __ZARN_ACTIVITY_CATALOG__?: unknown;
  readonly __ZARN_SEPARATE_MINI__?: unknown;
  readonly ipc?: { readonly postMessage?: unknown };
  readonly top: unknown;
}

export interface HostFlags {
  // Inside the desktop host.
  readonly desktop: boolean;
  // The host accepts Commands.
  readonly commands: boolean;
  // `window.ipc` exists and this is the top window: tray state goes out.
  readonly bridge: boolean;
  // Mini mode is a window of its own, which the page fills.
  readonly separateMini: boolean;
  // How many entries of the activity catalogue are offered.
  readonly catalogueSize: number;
}

export function readHostFlags(win: HostFlagWindow): HostFlags {
  const separateMini = Boolean(win.__ZARN_SEPARATE_MINI__);
  return {
    desktop: win.__ZARN_DESKTOP__ === true,
    commands: win.__ZARN_WINDOWS_CAPABILITIES__ === 1,
    bridge: typeof win.ipc?.postMessage === 'function' && win.top === win,
    separateMini,
    catalogueSize: win.__ZARN_ACTIVITY_CATALOG__ === 2 ? Infinity : separateMini ? 12 : 5,
  };
}

// The page presents itself as the desktop app (no download offers) inside
// the host, or when opened with ?desktop=linux, which the tab remembers.
export function presentsAsDesktopApp(win: HostFlagWindow, search: string): boolean {
  if (win.__ZARN_DESKTOP__ === true) return true;
  if (new URLSearchParams(search).get('desktop') === 'linux') {
    tryWriteText(SESSION_KEYS.linuxAppWindow, '1', 'session');
    return true;
  }
  return readText(SESSION_KEYS.linuxAppWindow, 'session') === '1';
}
