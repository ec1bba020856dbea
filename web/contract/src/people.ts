// People and presence: the roster, status, notes, nearby listening, the
// desktop activity, emotes, the raised hand and waves; the members
// directory, person cards and friends.
import { arrayOf, bool, int, literal, matching, object, oneOf, optional, string, type Infer, type MessageOf } from './decode';
import { avatarRecord, type AvatarRecord } from './accounts';
import { integer, MAX_RAW_TEXT, personId, role, type Role } from './fields';
import { graphemes, hasControlCharacters, textLength } from './util/text';

/** A status a person can choose. */
export const status = oneOf(['available', 'busy', 'away', 'invisible']);
export type Status = Infer<typeof status>;
/** A status as others see it in person records. */
export const personStatus = oneOf(['available', 'busy', 'away', 'invisible', 'offline']);
export type PersonStatus = Infer<typeof personStatus>;
/** 1 wave, 2 heart, 3 celebrate, 4 thumbs up, 5 laugh, 6 applaud, 7 one hundred, 8 dance. */
export type EmoteNumber = 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8;

/** Entries of hello `roster` and of `p.a`. */
export const personRecord = object({
  id: personId,
  /** Display name. */
  n: string(),
  s: personStatus,
  av: optional(avatarRecord),
  r: optional(role),
  /** 1 while the hand is raised. */
  h: optional(integer),
  /** Status note (see `checkNote`). */
  m: optional(string()),
  /** Foreground desktop activity id, only while online. */
  app: optional(string()),
  /** Game-table bots only: the game id. */
  g: optional(string()),
  /** Game-table bots only: a game is in progress. */
  gb: optional(bool()),
});
export type PersonRecord = Infer<typeof personRecord>;

export const nearbySettings = object({
  mode: oneOf(['none', 'all', 'team']),
  listen: bool(),
  share: bool(),
  /** Page hidden or desktop window in the background. */
  background: bool(),
});
export type NearbySettings = Infer<typeof nearbySettings>;

// ---------------------------------------------------------------------------
// Page to service

export const statusMessage = object({ t: literal('st'), v: status });
export type StatusMessage = Infer<typeof statusMessage>;

/** Longest status note, in graphemes: what a person counts as characters. */
export const NOTE_MAX = 60;
// What a note may store: room for sixty emoji of up to eight joined code points each.
const NOTE_MAX_CODE_POINTS = 8 * NOTE_MAX;

export type NoteRefusal = 'long' | 'control';

/** The note as kept (trimmed; empty clears it), or why it is refused. The page and the service apply this one rule. */
export function checkNote(text: string): { readonly note: string } | { readonly refused: NoteRefusal } {
  const note = text.trim();
  if (hasControlCharacters(note)) return { refused: 'control' };
  if (textLength(note) > NOTE_MAX_CODE_POINTS || graphemes(note).length > NOTE_MAX) return { refused: 'long' };
  return { note };
}

export const noteMessage = object({
  t: literal('note'),
  /** Empty clears the note. */
  text: string(MAX_RAW_TEXT),
});
export type NoteMessage = Infer<typeof noteMessage>;

export const consentMessage = object({ t: literal('consent'), b: bool() });
export type ConsentMessage = Infer<typeof consentMessage>;

export const nearbyMessage = object({ t: literal('nearby'), nearby: nearbySettings });
export type NearbyMessage = Infer<typeof nearbyMessage>;

export const activityMessage = object({
  t: literal('activity'),
  /** Activity id, or empty for none. */
  v: matching(/^[a-z0-9_-]{0,64}$/u),
});
export type ActivityMessage = Infer<typeof activityMessage>;

export const emoMessage = object({ t: literal('emo'), n: int(1, 8) });
export type EmoMessage = Infer<typeof emoMessage>;

export const handMessage = object({ t: literal('hand'), b: bool() });
export type HandMessage = Infer<typeof handMessage>;

export const waveMessage = object({ t: literal('wave'), id: personId });
export type WaveMessage = Infer<typeof waveMessage>;

export const peopleClientDecoders = {
  st: statusMessage,
  note: noteMessage,
  consent: consentMessage,
  nearby: nearbyMessage,
  activity: activityMessage,
  emo: emoMessage,
  hand: handMessage,
  wave: waveMessage,
};
export type PeopleClientMessage = MessageOf<typeof peopleClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

export const peopleMessage = object({
  t: literal('p'),
  /** Added or changed. */
  a: optional(arrayOf(personRecord)),
  /** Removed ids. */
  d: optional(arrayOf(integer)),
});
export type PeopleMessage = Infer<typeof peopleMessage>;

export const emoteMessage = object({ t: literal('e'), id: personId, v: integer });
export type EmoteMessage = Infer<typeof emoteMessage>;

export const waveNotice = object({ t: literal('wv'), from: personId, n: string() });
export type WaveNotice = Infer<typeof waveNotice>;

export const waveState = oneOf(['ok', 'busy', 'away', 'offline']);
export type WaveState = Infer<typeof waveState>;

export const waveResult = object({ t: literal('wvr'), id: personId, st: waveState });
export type WaveResult = Infer<typeof waveResult>;

export const friendMessage = object({ t: literal('friend'), state: oneOf(['in', 'yes']), n: string() });
export type FriendMessage = Infer<typeof friendMessage>;

export const peopleServerDecoders = {
  p: peopleMessage,
  e: emoteMessage,
  wv: waveNotice,
  wvr: waveResult,
  friend: friendMessage,
};
export type PeopleServerMessage = MessageOf<typeof peopleServerDecoders>;

// ---------------------------------------------------------------------------
// REST: GET /api/members, /api/people/:id, /api/friends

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
