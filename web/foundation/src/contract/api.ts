// REST bodies and answers shared by the page and the local service. Types
// only: both sides import this module, so it must not carry runtime code.
//
// Conventions: every failure answers a JSON object with `code` (one of the
// unions below, or a general code); 429 answers carry `retryIn` seconds; an
// optional `error` is a text meant for the user. Empty successes are 204.

/** Codes any endpoint may answer. */
export type GeneralCode =
  | 'json' // body is not a JSON object
  | 'field' // body has a field this endpoint does not take
  | 'too_large' // body above the size limit (413)
  | 'content_type' // a body that is not application/json (415)
  | 'origin' // request from another origin (403)
  | 'auth' // not signed in (401)
  | 'space' // X-Space missing, malformed, or a space the user does not belong to
  | 'not_found'
  | 'method_not_allowed'
  | 'internal';

export interface ApiFailure {
  readonly code: string;
  readonly retryIn?: number;
  readonly error?: string;
}

export type Role = 'member' | 'admin' | 'guest';
export type Locale = 'en' | 'ru';

/** Avatar description (`av`); every field optional, unknown fields refused. */
export interface AvatarRecord {
  readonly sk?: number;
  readonly hs?: number;
  readonly hc?: number;
  readonly sh?: number;
  readonly pa?: number;
  readonly os?: number;
  readonly pt?: number;
  readonly co?: string;
  readonly cp?: string;
  readonly lk?: readonly number[];
}

export interface SpaceRef {
  readonly slug: string;
  readonly name: string;
}

// GET /api/me
export interface MeResponse {
  readonly authenticated: boolean;
  /** Absent for a user made by quick entry (the page calls it "legacy"). */
  readonly kind?: 'account' | 'guest';
  readonly id?: number;
  readonly email?: string;
  readonly locale?: Locale;
  readonly space?: SpaceRef;
  readonly denied?: boolean;
  readonly experience: boolean;
  readonly canCreate: boolean;
  /** Quick entry without an invitation is open on this service. */
  readonly dev: boolean;
  readonly demo?: { readonly nextReset?: number; readonly resetHours?: number };
}

// /api/auth/*
export type AuthCode =
  | 'taken' // 409
  | 'login' // 401
  | 'password' // 400: 8 to 128 characters
  | 'email' // 400
  | 'name' // 400
  | 'avatar' // 400
  | 'wrong' // 400: wrong code
  | 'expired' // 400: no live code for this address
  | 'attempts' // 429 without retryIn: too many wrong codes, send a new one
  | 'rate' // 429 with retryIn
  | 'purpose' // 400
  | 'pending' // 404: resend without a registration in progress
  | 'mail'; // 503: the letter could not be sent

export interface LoginRequest {
  readonly email: string;
  readonly password: string;
}

export interface RegisterRequest {
  readonly email: string;
  readonly password: string;
  /** Required unless a guest or quick-entry user registers itself. */
  readonly name?: string;
  readonly avatar?: AvatarRecord;
}

export interface VerifyRequest {
  readonly email: string;
  readonly code: string;
  readonly password: string;
}

export interface ResetRequest {
  readonly email: string;
}

export interface ResetConfirmRequest {
  readonly email: string;
  readonly code: string;
  readonly password: string;
}

export interface ResendRequest {
  readonly email: string;
  readonly purpose: 'register' | 'reset';
}

/** Success of register, reset and resend. */
export interface CodeSent {
  readonly resendIn: number;
  readonly expiresIn: number;
}

/** Success of login, verify and reset/confirm (the session cookie is set). */
export interface SignedIn {
  readonly id: number;
}

// Invitations, joining, spaces
export type JoinCode =
  | 'invite' // 404: unknown or revoked invitation (also 400 for a malformed token)
  | 'spent' // 403: used up or expired
  | 'account' // 401/403: this needs an account
  | 'closed' // 403: quick entry is off / the space cannot be joined
  | 'name'
  | 'avatar';

export interface InvitePreview {
  readonly role: Role;
  readonly space: string;
}

export interface JoinRequest {
  readonly invite?: string;
  readonly name?: string;
  readonly avatar?: AvatarRecord;
}

export interface JoinResult {
  readonly slug: string;
  readonly name?: string;
  readonly id?: number;
}

export interface CreateInviteRequest {
  readonly role: Role;
  /** 1 to 1000 */
  readonly maxUses: number;
  /** 1 to 2160 */
  readonly hours: number;
}

export interface CreateInviteResult {
  readonly path: string;
  readonly id: number;
  readonly expiresAt: number;
}

export type InviteCode = 'role' | 'maxUses' | 'hours';

export interface SpaceListEntry {
  readonly slug: string;
  readonly name: string;
  readonly icon: string;
  readonly role: Role;
}

export interface SpacesResponse {
  readonly spaces: readonly SpaceListEntry[];
  readonly canCreate: boolean;
}

export interface CreateSpaceRequest {
  readonly space: string;
}

/** 403 `account` (needs an account), 403 `closed` with `error`, 409 `limit`, 400 `name`. */
export type CreateSpaceCode = 'account' | 'closed' | 'limit' | 'name';

export interface SpaceJoinResult {
  readonly slug: string;
  readonly name: string;
  readonly role: Role;
}

// Doors
export interface GateRequest {
  /** Index of the gate prop in the current space's map. */
  readonly i: number;
}

export type GateMode = 'go' | 'guest' | 'account' | 'join' | 'choose' | 'missing' | 'closed';

export interface GateResult {
  readonly mode: GateMode;
  readonly slug: string;
  readonly name: string;
  /** The space the door is in. */
  readonly from: string;
}

/** 400 `i`; 404 `gate` when prop `i` is not a door. */
export type GateCode = 'i' | 'gate';

// Profile, people, friends
export interface ProfileRequest {
  readonly name: string;
  readonly avatar: AvatarRecord;
}

export interface LanguageRequest {
  readonly language: Locale;
}

export interface DirectoryEntry {
  readonly id: number;
  readonly n: string;
  readonly av: AvatarRecord;
  readonly r: Role;
}

export interface MembersResponse {
  readonly members: readonly DirectoryEntry[];
}

export type FriendState = 'yes' | 'out' | 'in' | '';

export interface PersonSpace {
  readonly slug: string;
  readonly name: string;
  readonly icon: string;
  readonly shared: boolean;
}

export interface PersonResponse {
  readonly profile: {
    readonly n: string;
    readonly av: AvatarRecord;
    readonly friend: FriendState;
    readonly guest: boolean;
    readonly pins: readonly string[];
    readonly spaces: readonly PersonSpace[];
  };
  readonly online: boolean;
}

export interface FriendEntry {
  readonly id: number;
  readonly n: string;
  readonly av: AvatarRecord;
  readonly state: Exclude<FriendState, ''>;
  readonly online: boolean;
}

export interface FriendsResponse {
  readonly friends: readonly FriendEntry[];
}

export interface FriendChange {
  readonly friend: FriendState;
}

// Providers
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

export interface ProviderStartResult {
  readonly authorizeURL: string;
  readonly receipt: string;
  readonly expiresIn: number;
}

export interface ProviderFinishRequest {
  readonly receipt: string;
  readonly confirm: boolean;
}

export interface ProviderFinishResult {
  /** pending: not answered yet; confirm: allowed, waiting for confirm true; connected; denied: refused or expired. */
  readonly stage: 'pending' | 'confirm' | 'connected' | 'denied';
  readonly label?: string;
}

export type ProviderSettingKey = 'before' | 'start' | 'sound' | 'share';

export interface ProviderSettingRequest {
  readonly key: ProviderSettingKey;
  readonly value: boolean;
}

export interface ProviderDisconnectResult {
  readonly checkProviderPermissions: boolean;
}

/** 404 `provider`; 400 `receipt`, `confirm`, `key`, `value`; 404 `receipt`; 409 `not_connected`, `pending`; 403 `guest`; 503 `unavailable`. */
export type ProviderCode = 'provider' | 'receipt' | 'confirm' | 'key' | 'value' | 'not_connected' | 'pending' | 'guest' | 'unavailable';

export interface RemindersRequest {
  /** 32 random bytes, base64url without padding. */
  readonly device: string;
  readonly ack: readonly string[];
}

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
