// Reading and checking JSON request bodies with the contract's decoders.
// Every check failure is a 400 with a code naming the field, so malformed
// input never reaches storage and never becomes a 500.
import type { IncomingMessage } from 'node:http';
import { int, isPlainObject, refused, text as textField, unexpectedField, type Decoder, type TextRule } from '@zarn/contract';
import { BodyTooLarge, readBody, utf8Text } from '../http';
import { fail } from './respond';

export const JSON_BODY_LIMIT = 16 * 1024;

export type JsonObject = Record<string, unknown>;

// An empty body counts as {} so that bodiless POSTs (sign-out, joining) work
// with or without a content type.
export async function readJsonObject(req: IncomingMessage, limit = JSON_BODY_LIMIT): Promise<JsonObject> {
  let raw: Buffer;
  try {
    raw = await readBody(req, limit);
  } catch (error) {
    if (error instanceof BodyTooLarge) return fail(413, 'too_large');
    throw error;
  }
  if (raw.length === 0) return {};
  const type = (req.headers['content-type'] ?? '').split(';')[0]?.trim().toLowerCase();
  if (type !== 'application/json') return fail(415, 'content_type');
  const value = parsedJson(raw);
  if (!isPlainObject(value)) return fail(400, 'json');
  return value;
}

/** The JSON value of a body; 400 `utf8` when it is not UTF-8, 400 `json` when it is not JSON. */
export function parsedJson(raw: Buffer): unknown {
  const source = utf8Text(raw) ?? fail(400, 'utf8');
  try {
    return JSON.parse(source) as unknown;
  } catch {
    return fail(400, 'json');
  }
}

/** The decoded value, or a 400 with the decoder's code (and the field, for `field`). */
export function decoded<T>(decoder: Decoder<T>, value: unknown): T {
  const result = decoder(value);
  if (!refused(result)) return result;
  return result.code === 'field' && result.field !== undefined ? fail(400, 'field', { field: result.field }) : fail(400, result.code);
}

/** A whole request body checked by its contract decoder. */
export async function readRequest<T>(req: IncomingMessage, decoder: Decoder<T>, limit = JSON_BODY_LIMIT): Promise<T> {
  return decoded(decoder, await readJsonObject(req, limit));
}

export function onlyKeys(body: JsonObject, allowed: readonly string[]): void {
  const key = unexpectedField(body, allowed);
  if (key !== undefined) fail(400, 'field', { field: key });
}

export function text(body: JsonObject, key: string, rule: TextRule): string {
  return decoded(textField(rule), body[key]);
}

export function integer(
  body: JsonObject,
  key: string,
  rule: { readonly code: string; readonly min: number; readonly max: number },
): number {
  return decoded(int(rule.min, rule.max, rule.code), body[key]);
}

// A positive person id in a path segment.
export function idParam(segment: string | undefined): number {
  if (segment === undefined || !/^[1-9][0-9]{0,14}$/u.test(segment)) return fail(400, 'id');
  return Number(segment);
}
