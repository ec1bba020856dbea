// Movement: walking, going to a cell or a person, following and leading,
// locating someone, going home, and high fives.
//
// Positions named `x`, `y` in the messages of the service (`w`, `a`, `self`,
// `loc`, `hf`) are world pixels (16 per cell); `go` sent by the page carries
// cells.
import {
  arrayOf,
  bool,
  finite,
  int,
  literal,
  map,
  object,
  oneOf,
  optional,
  ownField,
  string,
  tuple,
  type Decoder,
  type Infer,
  type MessageOf,
} from './decode';
import { counter, facing, integer, personId, personOrNobody, pixels, step } from './fields';

// ---------------------------------------------------------------------------
// Page to service

export const inMessage = object({
  t: literal('in'),
  /** Input sequence number. */
  s: counter,
  x: step,
  y: step,
  /** Running; omitted otherwise. */
  b: optional(map(bool(), (running) => (running ? (true as const) : undefined))),
});
export type InMessage = Infer<typeof inMessage>;

// Any cell number in range, also one off the map (negative, too large):
// that is a walk the service refuses with `ok: false`, not a malformed frame.
const goalCell = int(-100_000, 100_000);

export const goToTileMessage = object({
  t: literal('go'),
  /** Cells. */
  x: goalCell,
  y: goalCell,
});
export type GoToTileMessage = Infer<typeof goToTileMessage>;

export const goToPersonMessage = object({ t: literal('go'), id: personId });
export type GoToPersonMessage = Infer<typeof goToPersonMessage>;

/** Going to a person when `id` is given, otherwise to a cell. */
export const goMessage: Decoder<GoToTileMessage | GoToPersonMessage> = (input) =>
  ownField(input, 'id') !== undefined ? goToPersonMessage(input) : goToTileMessage(input);
export type GoMessage = Infer<typeof goMessage>;

export const syncMessage = object({ t: literal('sync') });
export type SyncMessage = Infer<typeof syncMessage>;

export const viewMessage = object({
  t: literal('view'),
  /** Interest radius in 128-pixel cells, 1 to 8. */
  n: int(1, 8),
});
export type ViewMessage = Infer<typeof viewMessage>;

export const followMessage = object({
  t: literal('fol'),
  /** 0 stops following. */
  id: personOrNobody,
});
export type FollowMessage = Infer<typeof followMessage>;

export const leadMessage = object({ t: literal('lead'), id: personId });
export type LeadMessage = Infer<typeof leadMessage>;

export const locateMessage = object({ t: literal('loc'), id: personId });
export type LocateMessage = Infer<typeof locateMessage>;

export const homeRequest = object({ t: literal('home') });
export type HomeRequest = Infer<typeof homeRequest>;

export const movementClientDecoders = {
  in: inMessage,
  go: goMessage,
  sync: syncMessage,
  view: viewMessage,
  fol: followMessage,
  lead: leadMessage,
  loc: locateMessage,
  home: homeRequest,
};
export type MovementClientMessage = MessageOf<typeof movementClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

/** [id, x px, y px, flags]: flags bits 0-1 facing, 2-3 dx+1, 4-5 dy+1, 6 running. Later entries are ignored. */
export const worldMove = tuple([finite(), pixels, pixels, finite()]);
export type WorldMove = Infer<typeof worldMove>;

export const worldMessage = object({
  t: literal('w'),
  /** Moved people. */
  m: optional(arrayOf(worldMove)),
  /** Ids that left view. */
  l: optional(arrayOf(integer)),
});
export type WorldMessage = Infer<typeof worldMessage>;

export const ackMessage = object({ t: literal('a'), s: counter, x: pixels, y: pixels });
export type AckMessage = Infer<typeof ackMessage>;

export const selfMessage = object({
  t: literal('self'),
  x: pixels,
  y: pixels,
  dx: optional(step),
  dy: optional(step),
  /** Facing. */
  d: optional(facing),
  /** Guided run. */
  r: optional(bool()),
  /** Teleport. */
  tp: optional(bool()),
});
export type SelfMessage = Infer<typeof selfMessage>;

export const goReply = object({ t: literal('go'), ok: bool() });
export type GoReply = Infer<typeof goReply>;

export const followReply = object({
  t: literal('fol'),
  /** 0 when not following. */
  id: personOrNobody,
  n: optional(string()),
});
export type FollowReply = Infer<typeof followReply>;

export const leadRequest = object({ t: literal('lreq'), from: personId, n: string() });
export type LeadRequest = Infer<typeof leadRequest>;

export const locateReply = object({
  t: literal('loc'),
  ok: bool(),
  x: optional(pixels),
  y: optional(pixels),
  /** Toast text. */
  a: optional(string()),
});
export type LocateReply = Infer<typeof locateReply>;

export const homeReply = object({ t: literal('home'), k: oneOf(['desk', 'office', 'spawn']) });
export type HomeReply = Infer<typeof homeReply>;

export const highFiveParticipant = object({
  id: personId,
  /** Start, pixels. */
  x: pixels,
  y: pixels,
  /** Meeting point, pixels. */
  tx: pixels,
  ty: pixels,
  dir: facing,
  /** Collection outfit id. */
  co: optional(string()),
});
export type HighFiveParticipant = Infer<typeof highFiveParticipant>;

export const highFiveMessage = object({
  t: literal('hf'),
  a: highFiveParticipant,
  b: highFiveParticipant,
  /** Burst point, pixels. */
  fx: pixels,
  fy: pixels,
});
export type HighFiveMessage = Infer<typeof highFiveMessage>;

export const highFiveCancel = object({ t: literal('hfc'), a: personId });
export type HighFiveCancel = Infer<typeof highFiveCancel>;

export const movementServerDecoders = {
  w: worldMessage,
  a: ackMessage,
  self: selfMessage,
  go: goReply,
  fol: followReply,
  lreq: leadRequest,
  loc: locateReply,
  home: homeReply,
  hf: highFiveMessage,
  hfc: highFiveCancel,
};
export type MovementServerMessage = MessageOf<typeof movementServerDecoders>;
