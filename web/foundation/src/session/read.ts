// Readers for fields of received messages: the service is trusted to keep
// the protocol, but a field that is missing or of the wrong type must not
// break the page, so each reader falls back to a neutral value where the
// contract's decoder refuses.
import {
  decodeOr,
  facing as facingField,
  finite,
  int as intRange,
  mapRecord,
  MAX_INT,
  personId,
  plainObject,
  refused,
  step as stepField,
  string,
  validEntries,
  worldMove,
  type Facing,
  type MapRecord,
  type Step,
  type WorldMove,
} from '@zarn/contract';

const finiteNumber = finite();
const safeInteger = intRange();

export function num(value: unknown, fallback = 0): number {
  return decodeOr(finiteNumber, value, fallback);
}

export function int(value: unknown, fallback = 0): number {
  return decodeOr(safeInteger, value, fallback);
}

const anyText = string();

export function text(value: unknown, fallback = ''): string {
  return decodeOr(anyText, value, fallback);
}

export function isPoint(x: unknown, y: unknown): boolean {
  return !refused(finiteNumber(x)) && !refused(finiteNumber(y));
}

// Non-negative integers (area indices, counts).
export const indices: (value: unknown) => number[] = validEntries(intRange(0, MAX_INT));

// Counts by position (people per area): an entry that is not a count reads
// as 0, so the ones after it keep their places.
const count = intRange(0, MAX_INT);
export function counts(value: unknown): number[] {
  return Array.isArray(value) ? value.map((entry) => decodeOr(count, entry, 0)) : [];
}

// Person ids: positive integers.
export const personIds: (value: unknown) => number[] = validEntries(personId);

export const records: (value: unknown) => Record<string, unknown>[] = validEntries(plainObject());

export function flag(value: unknown): boolean {
  return value === true;
}

export function step(value: unknown): Step {
  return decodeOr(stepField, value, 0);
}

export function facing(value: unknown): Facing {
  return decodeOr(facingField, value, 0);
}

// Enough of a map record for the world to build its grids from.
export function mapOf(value: unknown): MapRecord | null {
  return decodeOr(mapRecord, value, null);
}

// [id, x, y, flags] entries of "w".
export const moves: (value: unknown) => WorldMove[] = validEntries(worldMove);

// The entry of `table` named by a received text, if there is one.
export function choice<V>(table: Readonly<Record<string, V>>, value: unknown): V | undefined {
  return typeof value === 'string' && Object.hasOwn(table, value) ? table[value] : undefined;
}
