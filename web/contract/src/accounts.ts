// Accounts: who one is (/api/me), registration with an e-mailed code,
// sign-in, password reset, and one's own profile and language.
import { arrayOf, int, matching, object, oneOf, optional, Refusal, string, type Decoder, type Infer } from './decode';
import { body, text } from './rest';
import type { SpaceRef } from './spaces';

export const locale = oneOf(['en', 'ru'], 'language');
export type Locale = Infer<typeof locale>;

export const NAME_MAX = 24;
export const PASSWORD_MIN = 8;
export const PASSWORD_MAX = 128;
const LOOK_SLOTS = 22;

const lookIndex = int(0, 255, 'avatar');
const catalogueId = matching(/^[a-z0-9_-]{0,48}$/u, 'avatar');

/**
 * Avatar description (`av`): small indices, catalogue ids and the
 * constructor's slot list; every field optional, anything else refused.
 */
export const avatarRecord = object(
  {
    sk: optional(lookIndex),
    hs: optional(lookIndex),
    hc: optional(lookIndex),
    sh: optional(lookIndex),
    pa: optional(lookIndex),
    os: optional(lookIndex),
    pt: optional(lookIndex),
    co: optional(catalogueId),
    cp: optional(catalogueId),
    lk: optional(arrayOf(int(-1, 65535), LOOK_SLOTS, 'avatar')),
  },
  { code: 'avatar', strict: 'avatar' },
);
export type AvatarRecord = Infer<typeof avatarRecord>;

/** A display name: trimmed, 1 to 24 code points, no control characters. */
export const displayName = text({ code: 'name', max: NAME_MAX, trim: true });

/**
 * An e-mail address as stored: trimmed and lower-cased, so one mailbox is
 * one account however it is typed.
 */
export const emailAddress: Decoder<string> = (input) => {
  if (typeof input !== 'string') return new Refusal('email');
  const email = input.trim().toLowerCase();
  if (
    email.length > 254 ||
    !/^[^\s@"<>(),;:\\[\]]{1,64}@[a-z0-9](?:[a-z0-9-]*[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)+$/u.test(email)
  ) {
    return new Refusal('email');
  }
  return email;
};

/** A password being chosen: 8 to 128 code points, any characters. */
export const newPassword = text({ code: 'password', min: PASSWORD_MIN, max: PASSWORD_MAX, control: true });
/** A code of the wrong shape is simply a wrong code. */
const emailedCode = string(Infinity, 'wrong');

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

/** POST /api/auth/login. No length rule beyond the upper bound: a password that could never have been set is just a wrong one. */
export const loginRequest = body({
  email: emailAddress,
  password: text({ code: 'login', max: PASSWORD_MAX, control: true }),
});
export type LoginRequest = Infer<typeof loginRequest>;

/** POST /api/auth/register by a guest or quick-entry user: the name it has stays unless a new one is given. */
export const registerSelfRequest = body({
  email: emailAddress,
  password: newPassword,
  name: optional(displayName),
  avatar: optional(avatarRecord),
});
export type RegisterRequest = Infer<typeof registerSelfRequest>;

/** POST /api/auth/register by anyone else: the name is required. */
export const registerRequest = body({
  email: emailAddress,
  password: newPassword,
  name: displayName,
  avatar: optional(avatarRecord),
});

/** POST /api/auth/verify. */
export const verifyRequest = body({ email: emailAddress, code: emailedCode, password: newPassword });
export type VerifyRequest = Infer<typeof verifyRequest>;

/** POST /api/auth/reset. */
export const resetRequest = body({ email: emailAddress });
export type ResetRequest = Infer<typeof resetRequest>;

/** POST /api/auth/reset/confirm. */
export const resetConfirmRequest = body({ email: emailAddress, code: emailedCode, password: newPassword });
export type ResetConfirmRequest = Infer<typeof resetConfirmRequest>;

/** POST /api/auth/resend. */
export const resendRequest = body({ email: emailAddress, purpose: oneOf(['register', 'reset'], 'purpose') });
export type ResendRequest = Infer<typeof resendRequest>;

/** Success of register, reset and resend. */
export interface CodeSent {
  readonly resendIn: number;
  readonly expiresIn: number;
}

/** Success of login, verify and reset/confirm (the session cookie is set). */
export interface SignedIn {
  readonly id: number;
}

/** PUT /api/profile. */
export const profileRequest = body({ name: displayName, avatar: avatarRecord });
export type ProfileRequest = Infer<typeof profileRequest>;

/** PUT /api/profile/language. */
export const languageRequest = body({ language: locale });
export type LanguageRequest = Infer<typeof languageRequest>;
