// Conventions of every REST endpoint, and the field rules their bodies share.
//
// Every failure answers a JSON object with `code` (one of the feature's
// code unions, or a general code); 429 answers carry `retryIn` seconds; an
// optional `error` is a text meant for the user. Empty successes are 204.
// A body is a JSON object; a field an endpoint does not take is refused
// with code `field` (naming it), any other bad field with the field's code.
import { object, Refusal, type Decoder, type ObjectOf } from './decode';
import { textLength } from './util/text';

/** Codes any endpoint may answer. */
export type GeneralCode =
  | 'json' // body is not a JSON object
  | 'field' // body has a field this endpoint does not take
  | 'too_large' // body above the size limit (413)
  | 'content_type' // a body that is not application/json (415)
  | 'origin' // request from another origin (403)
  | 'auth' // not signed in (401)
  | 'space' // X-Space missing, malformed, or a space the user does not belong to
  | 'not_found'
  | 'method_not_allowed'
  | 'internal';

export interface ApiFailure {
  readonly code: string;
  readonly retryIn?: number;
  readonly error?: string;
}

/** A request body: the declared fields only, checked in order. */
/*#__NO_SIDE_EFFECTS__*/
export function body<const F extends Readonly<Record<string, Decoder<unknown>>>>(fields: F): Decoder<ObjectOf<F>> {
  return object(fields, { code: 'json', strict: 'field' });
}

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;

export interface TextRule {
  readonly code: string;
  /** In code points; 1 unless given. */
  readonly min?: number;
  readonly max: number;
  /** Trim surrounding white space first (names, not passwords). */
  readonly trim?: boolean;
  /** Control characters are refused unless allowed (passwords may hold any). */
  readonly control?: boolean;
}

/** A text field: a string within the rule's length in code points, trimmed if the rule says so. */
/*#__NO_SIDE_EFFECTS__*/
export function text(rule: TextRule): Decoder<string> {
  return (input) => {
    if (typeof input !== 'string') return new Refusal(rule.code);
    const result = rule.trim ? input.trim() : input;
    const length = textLength(result);
    if (length < (rule.min ?? 1) || length > rule.max) return new Refusal(rule.code);
    if (!rule.control && CONTROL.test(result)) return new Refusal(rule.code);
    return result;
  };
}
