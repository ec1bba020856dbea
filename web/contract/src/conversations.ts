// Conversations: the media rooms one is in (proximity or a room), the
// loudspeaker, nearby listening and coworking. The service hands out the
// media tokens inside these messages.
import {
  arrayOf,
  bool,
  choose,
  literal,
  object,
  oneOf,
  optional,
  ownField,
  string,
  type Decoder,
  type Infer,
  type MessageOf,
} from './decode';
import { integer } from './fields';

// ---------------------------------------------------------------------------
// Page to service

export const tokenRequest = object({ t: literal('tok') });
export type TokenRequest = Infer<typeof tokenRequest>;

export const conversationsClientDecoders = { tok: tokenRequest };
export type ConversationsClientMessage = MessageOf<typeof conversationsClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

const members = arrayOf(integer);

export const conversationJoin = object({
  t: literal('conv'),
  op: literal('join'),
  /** "r" room conversation, otherwise proximity. */
  k: string(),
  area: optional(string()),
  meeting: optional(bool()),
  name: string(),
  m: members,
  room: string(),
  tok: optional(string()),
  url: optional(string()),
});
export type ConversationJoin = Infer<typeof conversationJoin>;

export const conversationMembers = object({ t: literal('conv'), op: literal('m'), m: members });
export type ConversationMembers = Infer<typeof conversationMembers>;

export const conversationLeave = object({ t: literal('conv'), op: literal('leave') });
export type ConversationLeave = Infer<typeof conversationLeave>;

export type ConversationMessage = ConversationJoin | ConversationMembers | ConversationLeave;

export const conversationMessage: Decoder<ConversationMessage> = choose('op', {
  join: conversationJoin,
  m: conversationMembers,
  leave: conversationLeave,
});

export const spotOff = object({ t: literal('spot'), op: literal('off') });
export type SpotOff = Infer<typeof spotOff>;

export const spotOn = object({
  t: literal('spot'),
  /** Speaker. */
  sid: integer,
  n: string(),
  me: bool(),
  /** Floor-wide. */
  fl: bool(),
  tok: optional(string()),
  url: optional(string()),
  room: optional(string()),
});
export type SpotOn = Infer<typeof spotOn> & { op?: undefined };

export type SpotMessage = SpotOff | SpotOn;
/** The loudspeaker stops with `op` "off"; any other message starts it. */
export const spotMessage: Decoder<SpotMessage> = (input) => (ownField(input, 'op') === 'off' ? spotOff(input) : spotOn(input));

export const nearMessage = object({
  t: literal('near'),
  op: oneOf(['listen', 'publish', 'notice', 'stop']),
  room: optional(string()),
  url: optional(string()),
  token: optional(string()),
  members: optional(members),
});
export type NearMessage = Infer<typeof nearMessage>;

export const coworkMessage = object({ t: literal('cowork'), cowork: bool() });
export type CoworkMessage = Infer<typeof coworkMessage>;

export const conversationsServerDecoders = {
  conv: conversationMessage,
  spot: spotMessage,
  near: nearMessage,
  cowork: coworkMessage,
};
export type ConversationsServerMessage = MessageOf<typeof conversationsServerDecoders>;
