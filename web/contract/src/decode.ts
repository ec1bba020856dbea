// Decoders: each checks an unknown value (a parsed JSON frame or body) and
// answers it typed, or a Refusal that names the error code (and, for a
// field a body does not take, the field). A message's TypeScript type is
// inferred from its decoder, so the check and the type cannot disagree.
//
// Our own combinators rather than a schema library: the refusals must keep
// the codes the endpoints answer today (the first failing field's code,
// `field` naming an unexpected key), a decoded message holds only the fields
// it declares, and the page bundle carries only these few functions.
//
// The factories are marked free of side effects so that the bundler drops
// every decoder the page does not use.
import { isPlainObject } from './util/plainObject';

export class Refusal {
  constructor(
    readonly code: string,
    /** The unexpected field, for code `field`. */
    readonly field?: string,
  ) {}
}

export type Decoder<T> = (input: unknown) => T | Refusal;
/** A decoder whose field may be absent from an object. */
export type Optional<T> = Decoder<T | undefined> & { readonly optional: true };
export type Infer<D> = D extends Decoder<infer T> ? T : never;

export const refused = (value: unknown): value is Refusal => value instanceof Refusal;

/** The code used where a decoder is given none. */
export const INVALID = 'invalid';

/** The decoded value, or `fallback` when the decoder refuses. */
export function decodeOr<T, F>(decoder: Decoder<T>, input: unknown, fallback: F): T | F {
  const value = decoder(input);
  return refused(value) ? fallback : value;
}

/** Integers within what a double holds exactly. */
export const MAX_INT = Number.MAX_SAFE_INTEGER;

/*#__NO_SIDE_EFFECTS__*/
export function int(min = -MAX_INT, max = MAX_INT, code = INVALID): Decoder<number> {
  return (input) => (typeof input === 'number' && Number.isSafeInteger(input) && input >= min && input <= max ? input : new Refusal(code));
}

/*#__NO_SIDE_EFFECTS__*/
export function finite(code = INVALID): Decoder<number> {
  return (input) => (typeof input === 'number' && Number.isFinite(input) ? input : new Refusal(code));
}

/*#__NO_SIDE_EFFECTS__*/
export function bool(code = INVALID): Decoder<boolean> {
  return (input) => (typeof input === 'boolean' ? input : new Refusal(code));
}

/** A string of at most `max` UTF-16 units: a bound on raw input, not a text rule. */
/*#__NO_SIDE_EFFECTS__*/
export function string(max = Infinity, code = INVALID): Decoder<string> {
  return (input) => (typeof input === 'string' && input.length <= max ? input : new Refusal(code));
}

/** A string matching `shape` (anchor it). */
/*#__NO_SIDE_EFFECTS__*/
export function matching(shape: RegExp, code = INVALID): Decoder<string> {
  return (input) => (typeof input === 'string' && shape.test(input) ? input : new Refusal(code));
}

/** One of the given values. */
/*#__NO_SIDE_EFFECTS__*/
export function oneOf<const V extends readonly (string | number | boolean)[]>(values: V, code = INVALID): Decoder<V[number]> {
  return (input) => ((values as readonly unknown[]).includes(input) ? (input as V[number]) : new Refusal(code));
}

/*#__NO_SIDE_EFFECTS__*/
export function literal<const V extends string | number | boolean>(value: V, code = INVALID): Decoder<V> {
  return (input) => (input === value ? value : new Refusal(code));
}

/** Any JSON value, unchecked; for parts another module checks. */
/*#__NO_SIDE_EFFECTS__*/
export function unchecked<T = unknown>(): Decoder<T> {
  return (input) => input as T;
}

/** An array of at most `max` entries, each decoded; one bad entry refuses the whole. */
/*#__NO_SIDE_EFFECTS__*/
export function arrayOf<T>(item: Decoder<T>, max = Infinity, code = INVALID): Decoder<T[]> {
  return (input) => {
    if (!Array.isArray(input) || input.length > max) return new Refusal(code);
    const out: T[] = [];
    for (const entry of input) {
      const value = item(entry);
      if (refused(value)) return new Refusal(code);
      out.push(value);
    }
    return out;
  };
}

/** An array whose first entries decode as `items`; later entries are left out. */
/*#__NO_SIDE_EFFECTS__*/
export function tuple<const D extends readonly Decoder<unknown>[]>(
  items: D,
  code = INVALID,
): Decoder<{ -readonly [K in keyof D]: Infer<D[K]> }> {
  return (input) => {
    if (!Array.isArray(input) || input.length < items.length) return new Refusal(code);
    const out: unknown[] = [];
    for (const [index, item] of items.entries()) {
      const value = item(input[index]);
      if (refused(value)) return new Refusal(code);
      out.push(value);
    }
    return out as { -readonly [K in keyof D]: Infer<D[K]> };
  };
}

/** The entries of an array that decode; anything else is an empty list. For readers that fall back rather than refuse. */
/*#__NO_SIDE_EFFECTS__*/
export function validEntries<T>(item: Decoder<T>): (input: unknown) => T[] {
  return (input) => {
    const out: T[] = [];
    if (Array.isArray(input)) {
      for (const entry of input) {
        const value = item(entry);
        if (!refused(value)) out.push(value);
      }
    }
    return out;
  };
}

/** A field that may be absent; `alsoAbsent` values (null, 0, …) count as absent too. */
/*#__NO_SIDE_EFFECTS__*/
export function optional<T>(decoder: Decoder<T>, ...alsoAbsent: readonly unknown[]): Optional<T> {
  const read: Decoder<T | undefined> =
    alsoAbsent.length === 0
      ? (input) => (input === undefined ? undefined : decoder(input))
      : (input) => (input === undefined || alsoAbsent.includes(input) ? undefined : decoder(input));
  return Object.assign(read, { optional: true as const });
}

/** The decoded value passed through `change`. */
/*#__NO_SIDE_EFFECTS__*/
export function map<T, U>(decoder: Decoder<T>, change: (value: T) => U): Decoder<U> {
  return (input) => {
    const value = decoder(input);
    return refused(value) ? value : change(value);
  };
}

/** Passes when `accept` holds for the decoded value. */
/*#__NO_SIDE_EFFECTS__*/
export function where<T>(decoder: Decoder<T>, accept: (value: T) => boolean, code = INVALID): Decoder<T> {
  return (input) => {
    const value = decoder(input);
    return refused(value) || accept(value) ? value : new Refusal(code);
  };
}

/** A plain object (not an array, not null), any fields. */
/*#__NO_SIDE_EFFECTS__*/
export function plainObject(code = INVALID): Decoder<Record<string, unknown>> {
  return (input) => (isPlainObject(input) ? input : new Refusal(code));
}

type Fields = Readonly<Record<string, Decoder<unknown>>>;
type Simplify<T> = { [K in keyof T]: T[K] } & {};
type OptionalKeys<F extends Fields> = { [K in keyof F]: F[K] extends { readonly optional: true } ? K : never }[keyof F];
export type ObjectOf<F extends Fields> = Simplify<
  { [K in Exclude<keyof F, OptionalKeys<F>>]: Infer<F[K]> } & { [K in OptionalKeys<F>]?: Exclude<Infer<F[K]>, undefined> }
>;

export interface ObjectOptions {
  /** Code when the value is not a plain object. */
  readonly code?: string;
  /** Refuse fields not declared, with this code (and the first such field). */
  readonly strict?: string;
}

/**
 * An object with the declared fields, read from own properties only, checked
 * in declaration order; the first refusal is the object's. The result holds
 * the declared fields only (absent optional ones left out).
 */
/*#__NO_SIDE_EFFECTS__*/
export function object<const F extends Fields>(fields: F, options: ObjectOptions = {}): Decoder<ObjectOf<F>> {
  const keys = Object.keys(fields);
  const decoders = Object.values(fields);
  const { code = INVALID, strict } = options;
  return (input) => {
    if (!isPlainObject(input)) return new Refusal(code);
    if (strict !== undefined) {
      const extra = unexpectedField(input, keys);
      if (extra !== undefined) return new Refusal(strict, extra);
    }
    const out: Record<string, unknown> = {};
    for (let i = 0; i < keys.length; i++) {
      const key = keys[i] as string;
      const value = (decoders[i] as Decoder<unknown>)(Object.hasOwn(input, key) ? input[key] : undefined);
      if (value instanceof Refusal) return value;
      if (value !== undefined) out[key] = value;
    }
    return out as ObjectOf<F>;
  };
}

/** An own field of `input` if it is an object, else undefined. */
export function ownField(input: unknown, key: string): unknown {
  return isPlainObject(input) && Object.hasOwn(input, key) ? input[key] : undefined;
}

/** The first own field of `input` not in `allowed`. */
export function unexpectedField(input: Readonly<Record<string, unknown>>, allowed: readonly string[]): string | undefined {
  return Object.keys(input).find((key) => !allowed.includes(key));
}

/** A value chosen by the text of its `field` from `table`; an unknown one refuses. */
/*#__NO_SIDE_EFFECTS__*/
export function choose<const Table extends Readonly<Record<string, Decoder<unknown>>>>(
  field: string,
  table: Table,
  code = INVALID,
): Decoder<Infer<Table[keyof Table]>> {
  return (input) => {
    const key = ownField(input, field);
    if (typeof key !== 'string' || !Object.hasOwn(table, key)) return new Refusal(code);
    return (table[key] as Decoder<Infer<Table[keyof Table]>>)(input);
  };
}

export type Tagged = Readonly<Record<string, Decoder<{ readonly t: string }>>>;
export type MessageOf<Table extends Tagged> = Infer<Table[keyof Table]>;

/** A message chosen by its `t` tag from `table`; an unknown tag refuses. */
/*#__NO_SIDE_EFFECTS__*/
export function tagged<const Table extends Tagged>(table: Table, code = INVALID): Decoder<MessageOf<Table>> {
  return choose('t', table, code);
}
