// Doors: a door prop leads to another space; stepping on one asks the
// service where it goes.
import { int, literal, object, type Infer, type MessageOf } from './decode';
import { body } from './rest';

/** Prop indices beyond any map. */
export const MAX_PROP_INDEX = 100_000;

export const gateMessage = object({
  t: literal('gate'),
  /** Index of the door prop stepped on. */
  i: int(0, MAX_PROP_INDEX),
});
export type GateMessage = Infer<typeof gateMessage>;

export const doorsServerDecoders = { gate: gateMessage };
export type DoorsServerMessage = MessageOf<typeof doorsServerDecoders>;

/** POST /api/gate. */
export const gateRequest = body({
  /** Index of the gate prop in the current space's map. */
  i: int(0, MAX_PROP_INDEX, 'i'),
});
export type GateRequest = Infer<typeof gateRequest>;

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
