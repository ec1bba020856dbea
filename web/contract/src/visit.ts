// The office socket's own life: the greeting with everything a visit starts
// from, the map, keepalive and readiness.
//
// Envelope: one JSON object per text frame; `t` is the tag. Person ids are
// positive integers, 0 meaning nobody. An area index is a position in the
// map's `areas` list.
import { arrayOf, bool, finite, literal, object, optional, string, type Infer, type MessageOf } from './decode';
import { chatRecord } from './chat';
import { areaIndices, integer, pixels, role } from './fields';
import { mapRecord } from './map';
import { personRecord, status } from './people';

// ---------------------------------------------------------------------------
// Page to service

export const pingMessage = object({
  t: literal('ping'),
  /** Monotonic milliseconds, echoed by `pong`. */
  c: finite(),
});
export type PingMessage = Infer<typeof pingMessage>;

export const readyMessage = object({ t: literal('ready') });
export type ReadyMessage = Infer<typeof readyMessage>;

export const byeMessage = object({ t: literal('bye') });
export type ByeMessage = Infer<typeof byeMessage>;

export const visitClientDecoders = { ping: pingMessage, ready: readyMessage, bye: byeMessage };
export type VisitClientMessage = MessageOf<typeof visitClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

export const pongMessage = object({
  t: literal('pong'),
  /** The `c` of the ping answered. */
  c: finite(),
});
export type PongMessage = Infer<typeof pongMessage>;

export const helloConfig = object({
  /** Own position, pixels. */
  x: pixels,
  y: pixels,
  /** Walking speed, pixels per second. */
  speed: finite(),
  /** Run factor; 2 when absent. */
  run: optional(finite()),
  /** Calls are available. */
  media: optional(bool()),
  spatial: optional(bool()),
  cowork: optional(bool()),
  /** The current conversation is a meeting. */
  meeting: optional(bool()),
  /** Area indices of locked rooms. */
  lk: optional(areaIndices),
  /** Area indices this person may not enter. */
  deny: optional(areaIndices),
  collections: optional(bool()),
  collectionsSandbox: optional(bool()),
});
export type HelloConfig = Infer<typeof helloConfig>;

/** The greeting; each feature reads its own part of it. */
export const helloMessage = object({
  t: literal('hello'),
  you: integer,
  role,
  status,
  /** Office name. */
  office: string(),
  map: mapRecord,
  roster: arrayOf(personRecord),
  /** Office chat history, oldest first. */
  chat: arrayOf(chatRecord),
  cfg: helloConfig,
});
export type HelloMessage = Infer<typeof helloMessage>;

export const mapMessage = object({
  t: literal('map'),
  map: mapRecord,
  deny: optional(areaIndices),
  cowork: optional(bool()),
  /** Remove all other avatars. */
  rs: optional(bool()),
  /** Optional teleport, pixels. */
  x: optional(pixels),
  y: optional(pixels),
});
export type MapMessage = Infer<typeof mapMessage>;

export const visitServerDecoders = { pong: pongMessage, hello: helloMessage, map: mapMessage };
export type VisitServerMessage = MessageOf<typeof visitServerDecoders>;

// ---------------------------------------------------------------------------
// Socket close codes and reasons the page relies on

/** The account opened this office in another tab or window. */
export type ReplacedCloseCode = 4001;
/** Removed from the space; reason "guest pass expired" for an expired guest pass. */
export type EvictedCloseCode = 4003;
