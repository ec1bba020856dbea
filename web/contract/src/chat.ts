// Chat: office and conversation messages, direct messages, announcements.
import { arrayOf, bool, finite, int, literal, MAX_INT, object, oneOf, optional, string, type Infer, type MessageOf } from './decode';
import { integer, MAX_RAW_TEXT, personId } from './fields';

/** At most this many people are mentioned in one message. */
export const MAX_MENTIONS = 8;
const messageId = int(1, MAX_INT);

/** "o" office, "g" the current conversation, "d" direct. */
export const chatScope = oneOf(['o', 'g', 'd']);
export type ChatScope = Infer<typeof chatScope>;

const chatRecordFields = {
  /** Service id; absent for messages that were not saved. */
  id: optional(integer),
  sc: chatScope,
  /** Sender id. */
  f: integer,
  /** Recipient id, direct messages only. */
  to: optional(integer),
  /** Text. */
  x: string(),
  /** Epoch seconds or milliseconds (values below 1e12 are seconds). */
  ts: finite(),
  /** Sender name, history only. */
  n: optional(string()),
  mentions: optional(arrayOf(integer)),
  /** Id of the message replied to. */
  reply: optional(integer),
  /** Author of the message replied to. */
  replyAuthor: optional(integer),
};

/** A chat message as received (`c`, hello `chat`). */
export const chatRecord = object(chatRecordFields);
export type ChatRecord = Infer<typeof chatRecord>;

/** A direct message inside `dm`. */
export const directMessageRecord = object({
  id: integer,
  f: integer,
  to: integer,
  x: string(),
  ts: finite(),
  read: optional(bool()),
  mentions: optional(arrayOf(integer)),
  reply: optional(integer),
  replyAuthor: optional(integer),
});
export type DirectMessageRecord = Infer<typeof directMessageRecord>;

// ---------------------------------------------------------------------------
// Page to service

export const chatMessage = object({
  t: literal('chat'),
  sc: oneOf(['o', 'g']),
  text: string(MAX_RAW_TEXT),
  mentions: optional(arrayOf(personId, MAX_MENTIONS)),
  /** Id of the message replied to; 0 or null is none. */
  reply: optional(messageId, null, 0),
});
export type ChatMessage = Infer<typeof chatMessage>;

export const chatClientDecoders = { chat: chatMessage };
export type ChatClientMessage = MessageOf<typeof chatClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

export const chatEntry = object({ t: literal('c'), ...chatRecordFields });
export type ChatEntry = Infer<typeof chatEntry>;

export const directMessage = object({
  t: literal('dm'),
  m: directMessageRecord,
  /** Sender name. */
  n: string(),
});
export type DirectMessage = Infer<typeof directMessage>;

export const directReadMessage = object({
  t: literal('dmread'),
  /** Peer. */
  id: integer,
});
export type DirectReadMessage = Infer<typeof directReadMessage>;

export const directHiddenMessage = object({ t: literal('dm_hidden'), peer: integer, through: integer });
export type DirectHiddenMessage = Infer<typeof directHiddenMessage>;

export const chatPreferencesMessage = object({ t: literal('chatPreferences') });
export type ChatPreferencesMessage = Infer<typeof chatPreferencesMessage>;

export const announcementMessage = object({ t: literal('ann'), n: string(), x: string() });
export type AnnouncementMessage = Infer<typeof announcementMessage>;

export const chatServerDecoders = {
  c: chatEntry,
  dm: directMessage,
  dmread: directReadMessage,
  dm_hidden: directHiddenMessage,
  chatPreferences: chatPreferencesMessage,
  ann: announcementMessage,
};
export type ChatServerMessage = MessageOf<typeof chatServerDecoders>;
