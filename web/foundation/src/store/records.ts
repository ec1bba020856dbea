// The saved records of the page: settings, device preferences and the own
// avatar, with their defaults and how a stored value is read back.
import { isPlainObject, LOCAL_KEYS, readJson } from './storage';

export type PerformanceProfile = 'quality' | 'balance' | 'economy';

export interface Settings {
  readonly eco: boolean;
  readonly maxVideos: number;
  readonly audioOnly: boolean;
  readonly debug: boolean;
  readonly sounds: boolean;
  readonly notify: boolean;
  readonly minimap: boolean;
  readonly autoAway: boolean;
  readonly awayMinutes: number;
  readonly notifyVolume: number;
  readonly chatBanners: boolean;
  readonly quietInCall: boolean;
  readonly calendarReminders: boolean;
  readonly hideSelf: boolean;
  readonly meetingView: string;
  readonly cameraQuality: string;
  readonly shareQuality: string;
  readonly recordingLanguage: string;
  // Written by the settings screens; absent until set (absent counts as off,
  // except callSounds, which counts as on).
  readonly skipWelcome?: boolean;
  readonly adaptPerformance?: boolean;
  readonly performanceProfile?: PerformanceProfile;
  readonly stopInBackground?: boolean;
  readonly lowerAfterSpeech?: boolean;
  readonly floorSound?: boolean;
  readonly stepsSound?: boolean;
  readonly applauseSound?: boolean;
  readonly callSounds?: boolean;
}

export const DEFAULT_SETTINGS: Settings = {
  eco: false,
  maxVideos: 6,
  audioOnly: false,
  debug: false,
  sounds: true,
  notify: false,
  minimap: true,
  autoAway: false,
  awayMinutes: 15,
  notifyVolume: 100,
  chatBanners: true,
  quietInCall: false,
  calendarReminders: true,
  hideSelf: false,
  meetingView: 'compact',
  cameraQuality: 'hd',
  shareQuality: 'hd',
  recordingLanguage: 'multi',
};

export interface Prefs {
  readonly micOn: boolean;
  readonly camOn: boolean;
  readonly micId: string;
  readonly camId: string;
  readonly spkId: string;
  readonly noise: string;
  readonly echoCancellation: boolean;
  readonly autoGainControl: boolean;
  readonly bg: string;
}

export const DEFAULT_PREFS: Prefs = {
  micOn: true,
  camOn: false,
  micId: '',
  camId: '',
  spkId: '',
  noise: 'standard',
  echoCancellation: true,
  autoGainControl: true,
  bg: 'none',
};

// The avatar description; the avatar composer gives the fields their meaning.
export interface Avatar {
  readonly sk: number;
  readonly hs: number;
  readonly hc: number;
  readonly sh: number;
  readonly pa: number;
  readonly co: string;
  readonly cp?: string;
  readonly lk?: readonly unknown[];
  readonly os?: unknown;
  readonly pt: number;
  readonly [field: string]: unknown;
}

export const DEFAULT_AVATAR: Avatar = { sk: 1, hs: 0, hc: 1, sh: 4, pa: 1, co: 'frog', pt: 0 };

// A saved object is shallow-merged over the defaults; anything else (absent,
// unreadable, not JSON, not an object) yields the defaults.
// A saved field whose type differs from its default's is left out, so a
// damaged record cannot put a text where the page expects a number.
function mergeSaved<T extends object>(defaults: T, saved: unknown): T {
  if (!isPlainObject(saved)) return defaults;
  const base: Record<string, unknown> = Object.fromEntries(Object.entries(defaults));
  const merged: Record<string, unknown> = { ...base };
  for (const [key, value] of Object.entries(saved)) {
    const fallback = base[key];
    if (fallback === undefined || typeof fallback === typeof value) merged[key] = value;
  }
  return merged as T;
}

export function loadSettings(): Settings {
  return mergeSaved(DEFAULT_SETTINGS, readJson(LOCAL_KEYS.settings));
}

export function loadPrefs(): Prefs {
  return mergeSaved(DEFAULT_PREFS, readJson(LOCAL_KEYS.prefs));
}

// An avatar with a collection outfit keeps its fields; one without gets the
// default outfit and loses the look list and outfit state. The pet kind
// always starts at 0.
export function normaliseAvatar(value: unknown): Avatar {
  if (!isPlainObject(value)) return DEFAULT_AVATAR;
  const merged: Record<string, unknown> = { ...DEFAULT_AVATAR, ...value };
  const outfit = value['co'];
  if (typeof outfit === 'string' && outfit !== '') return { ...merged, pt: 0 } as Avatar;
  delete merged['lk'];
  delete merged['os'];
  return { ...merged, co: 'frog', pt: 0 } as Avatar;
}

export function loadAvatar(): Avatar {
  return normaliseAvatar(readJson(LOCAL_KEYS.avatar));
}
