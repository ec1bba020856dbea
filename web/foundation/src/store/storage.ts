// Every page storage key, and access that tolerates failure: private mode,
// a full quota or a disabled storage must never break the page.

export const LOCAL_KEYS = {
  settings: 'slatebay.settings',
  prefs: 'slatebay.prefs',
  avatar: 'slatebay.avatar',
  name: 'slatebay.name',
  note: 'slatebay.note',
  locale: 'zarn.locale',
  deviceConsent: 'zarn.deviceConsent',
  bgPhoto: 'zarn.bgPhoto',
  appearance: 'zarn.appearance',
  minimap: 'zarn.minimap',
  videoDock: 'zarn.videoDock',
  videoDockFolded: 'zarn.videoDock.folded',
  roomVolume: 'zarn.roomVolume',
  roomCaptions: 'zarn.roomCaptions',
  domainNotice: 'zarn:domain-notice:host',
  desktopLaunchNotice: 'zarn:desktop-launch:2026-11',
} as const;

export const localKeyFor = {
  nearby: (ownId: number, slug: string) => `zarn.nearby.${ownId}.${slug}`,
  chatPolicy: (ownId: number) => `zarn.chat.policy.${ownId}`,
  chatBackground: (ownId: number, scope: string, peerId: number) => `zarn.chat.background.${ownId}.${scope}.${peerId}`,
  desktopPolicy: (slug: string, ownId: number) => `zarn.desktop.v1.${slug}.${ownId}`,
  spaceTheme: (slug: string) => `zarn.theme.${slug}`,
} as const;

export const SESSION_KEYS = {
  diagnostics: 'zarn.diagnostics.v1',
  saveLater: 'zarn.saveLater',
  linuxAppWindow: 'zarn:linux-app-window',
} as const;

export const sessionKeyFor = {
  providerFlow: (userId: number, provider: string) => `zarn:provider-flow:${userId}:${provider}`,
} as const;

export const CALENDAR_DELIVERY_DB = { name: 'zarn-calendar-delivery', store: 'delivery' } as const;

export type StorageArea = 'local' | 'session';

function area(which: StorageArea): Storage {
  // Reading window.localStorage itself throws where storage is disabled.
  return which === 'local' ? window.localStorage : window.sessionStorage;
}

// The stored text, or null when absent or unreadable.
export function readText(key: string, which: StorageArea = 'local'): string | null {
  try {
    return area(which).getItem(key);
  } catch {
    return null;
  }
}

// The parsed JSON value, or undefined when absent, unreadable or not JSON.
export function readJson(key: string, which: StorageArea = 'local'): unknown {
  const text = readText(key, which);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

// Throws what the storage throws: callers that must not change state on a
// failed write rely on it.
export function writeText(key: string, value: string, which: StorageArea = 'local'): void {
  area(which).setItem(key, value);
}

export function removeKey(key: string, which: StorageArea = 'local'): void {
  area(which).removeItem(key);
}

// For callers that carry on without saving when storage fails.
export function tryWriteText(key: string, value: string, which: StorageArea = 'local'): boolean {
  try {
    writeText(key, value, which);
    return true;
  } catch {
    return false;
  }
}

export function tryRemoveKey(key: string, which: StorageArea = 'local'): boolean {
  try {
    removeKey(key, which);
    return true;
  } catch {
    return false;
  }
}

export { isPlainObject } from '@zarn/contract';
