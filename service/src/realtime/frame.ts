// A text frame of the office socket as far as dispatch needs it: a JSON
// object with a string tag. Its fields are checked by the tag's decoder.
import { isPlainObject } from '@zarn/contract';
import type { JsonObject } from '../api/body';

export interface TaggedFields {
  readonly t: string;
}

export function readFrame(text: string): TaggedFields | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  return isPlainObject(value) && typeof value['t'] === 'string' ? (value as JsonObject & TaggedFields) : null;
}
