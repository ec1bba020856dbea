// Providers: connecting Google, Spotify and GitHub, their settings, and the
// calendar reminders the page fetches.
import { arrayOf, bool, matching, oneOf, optional, string, type Decoder, type Infer, type ObjectOf } from './decode';
import { body } from './rest';

export type ProviderId = 'google' | 'spotify' | 'github';

export interface ProviderConnection {
  readonly available: boolean;
  readonly connected: boolean;
  readonly reconnect: boolean;
  readonly label: string;
  /** google: remind five minutes before, at the start, with sound. */
  readonly before?: boolean;
  readonly start?: boolean;
  readonly sound?: boolean;
  /** spotify: share the current track; github: share open pull requests. */
  readonly share?: boolean;
}

export interface ProvidersResponse {
  readonly connections: Readonly<Record<ProviderId, ProviderConnection>>;
  readonly organization: null | { readonly installation: number; readonly repository: string };
  readonly installURL?: string;
}

/** POST /api/providers/:provider/start takes an empty body. */
export const providerStartRequest = body({});

export interface ProviderStartResult {
  readonly authorizeURL: string;
  readonly receipt: string;
  readonly expiresIn: number;
}

/** POST /api/providers/:provider/finish. */
export const providerFinishRequest = body({ receipt: string(Infinity, 'receipt'), confirm: bool('confirm') });
export type ProviderFinishRequest = Infer<typeof providerFinishRequest>;

export interface ProviderFinishResult {
  /** pending: not answered yet; confirm: allowed, waiting for confirm true; connected; denied: refused or expired. */
  readonly stage: 'pending' | 'confirm' | 'connected' | 'denied';
  readonly label?: string;
}

export const PROVIDER_SETTING_KEYS = ['before', 'start', 'sound', 'share'] as const;
export type ProviderSettingKey = (typeof PROVIDER_SETTING_KEYS)[number];

/** PATCH /api/providers/:provider, for the setting keys that provider has. */
/*#__NO_SIDE_EFFECTS__*/
export function providerSettingRequest<const K extends ProviderSettingKey>(
  keys: readonly K[],
): Decoder<ObjectOf<{ key: Decoder<K>; value: Decoder<boolean> }>> {
  return body({ key: oneOf(keys, 'key'), value: bool('value') });
}
export type ProviderSettingRequest = Infer<ReturnType<typeof providerSettingRequest<ProviderSettingKey>>>;

export interface ProviderDisconnectResult {
  readonly checkProviderPermissions: boolean;
}

/** 404 `provider`; 400 `receipt`, `confirm`, `key`, `value`; 404 `receipt`; 409 `not_connected`, `pending`; 403 `guest`; 503 `unavailable`. */
export type ProviderCode = 'provider' | 'receipt' | 'confirm' | 'key' | 'value' | 'not_connected' | 'pending' | 'guest' | 'unavailable';

export const REMINDER_ACK_MAX = 100;

/** POST /api/providers/reminders. */
export const remindersRequest = body({
  /** 32 random bytes, base64url without padding. */
  device: matching(/^[A-Za-z0-9_-]{43}$/u, 'device'),
  /** Receipts of the notices shown; absent or null is none. */
  ack: optional(arrayOf(string(64), REMINDER_ACK_MAX, 'ack'), null),
});
export type RemindersRequest = Infer<typeof remindersRequest>;

/**
 * The receipt of the notice of a calendar event's start. The realtime `evt`
 * of that start claims the same delivery key as a mirrored notice, so a tab
 * announces the start once whichever way it came.
 */
export const eventStartReceipt = (eventId: number): string => `g${eventId}-s`;

export interface ReminderNotice {
  readonly receipt: string;
  readonly mirror: boolean;
  /** Seconds before the start (300), or 0 for "starting now". */
  readonly offset: number;
  readonly title: string;
  readonly sound: boolean;
}

export interface RemindersResponse {
  readonly next: number;
  readonly notices: readonly ReminderNotice[];
}
