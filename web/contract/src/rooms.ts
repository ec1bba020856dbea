// Rooms: locks, knocks, the objects one uses (notes, images, embeds), the
// office name, people per area and the desk check.
import { bool, literal, object, oneOf, optional, string, type Infer, type MessageOf } from './decode';
import { areaIndex, areaIndices, cell, counter, integer, personId } from './fields';

// ---------------------------------------------------------------------------
// Page to service

export const lockMessage = object({
  t: literal('lock'),
  /** true locks, false unlocks the room one stands in. */
  b: bool(),
});
export type LockMessage = Infer<typeof lockMessage>;

export const knockMessage = object({
  t: literal('knock'),
  /** Area index of the locked room. */
  n: areaIndex,
});
export type KnockMessage = Infer<typeof knockMessage>;

export const knockAnswerMessage = object({
  t: literal('kans'),
  /** The knocker. */
  id: personId,
  /** Let in. */
  b: bool(),
});
export type KnockAnswerMessage = Infer<typeof knockAnswerMessage>;

export const useMessage = object({
  t: literal('use'),
  /** Cell of the note, embed, image or whiteboard prop. */
  x: cell,
  y: cell,
});
export type UseMessage = Infer<typeof useMessage>;

export const deskCheckRequest = object({
  t: literal('desk_check'),
  /** Request counter, echoed. */
  id: counter,
});
export type DeskCheckRequest = Infer<typeof deskCheckRequest>;

export const roomsClientDecoders = {
  lock: lockMessage,
  knock: knockMessage,
  kans: knockAnswerMessage,
  use: useMessage,
  desk_check: deskCheckRequest,
};
export type RoomsClientMessage = MessageOf<typeof roomsClientDecoders>;

// ---------------------------------------------------------------------------
// Service to page

export const areaCountsMessage = object({
  t: literal('ac'),
  /** People per area index. */
  c: areaIndices,
});
export type AreaCountsMessage = Infer<typeof areaCountsMessage>;

export const denyMessage = object({
  t: literal('deny'),
  /** Area indices this person may not enter. */
  d: optional(areaIndices),
  /** Area indices of locked rooms. */
  lk: optional(areaIndices),
});
export type DenyMessage = Infer<typeof denyMessage>;

export const knockNotice = object({
  t: literal('knk'),
  /** The knocker. */
  id: personId,
  n: string(),
  /** Area name. */
  a: string(),
  /** Someone answered; close the dialog. */
  done: optional(bool()),
});
export type KnockNotice = Infer<typeof knockNotice>;

export const knockState = oneOf(['ok', 'no', 'empty', 'wait']);
export type KnockState = Infer<typeof knockState>;

export const knockResult = object({
  t: literal('knr'),
  st: knockState,
  /** Area name. */
  a: string(),
});
export type KnockResult = Infer<typeof knockResult>;

export const objectMessage = object({
  t: literal('obj'),
  /** "note", "image", "embed", ... */
  k: string(),
  l: string(),
  /** Note text or https address. */
  d: string(),
});
export type ObjectMessage = Infer<typeof objectMessage>;

export const officeMessage = object({ t: literal('office'), n: string() });
export type OfficeMessage = Infer<typeof officeMessage>;

export const deskCheckReply = object({
  t: literal('desk_check'),
  id: integer,
  /** The own avatar is at its desk. */
  at: bool(),
});
export type DeskCheckReply = Infer<typeof deskCheckReply>;

export const roomsServerDecoders = {
  ac: areaCountsMessage,
  deny: denyMessage,
  knk: knockNotice,
  knr: knockResult,
  obj: objectMessage,
  office: officeMessage,
  desk_check: deskCheckReply,
};
export type RoomsServerMessage = MessageOf<typeof roomsServerDecoders>;
