// Reading and checking JSON request bodies. Every check failure is a 400
// with a code naming the field, so malformed input never reaches storage and
// never becomes a 500.
import type { IncomingMessage } from 'node:http';
import { BodyTooLarge, readBody } from '../http';
import { fail } from './respond';

export const JSON_BODY_LIMIT = 16 * 1024;

export type JsonObject = Record<string, unknown>;

export function isPlainObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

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
  let value: unknown;
  try {
    value = JSON.parse(raw.toString('utf8'));
  } catch {
    return fail(400, 'json');
  }
  if (!isPlainObject(value)) return fail(400, 'json');
  return value;
}

export function onlyKeys(body: JsonObject, allowed: readonly string[]): void {
  for (const key of Object.keys(body)) if (!allowed.includes(key)) fail(400, 'field', { field: key });
}

// Lengths are counted in code points: close to what a person counts, and,
// unlike grapheme clusters, a bound on what is stored.
// eslint-disable-next-line @typescript-eslint/no-misused-spread
export const codePoints = (text: string): string[] => [...text];
export const textLength = (text: string): number => codePoints(text).length;

// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;

export interface TextRule {
  readonly code: string;
  readonly min?: number;
  readonly max: number;
  // Trim surrounding white space first (names, not passwords).
  readonly trim?: boolean;
  // Control characters are refused unless allowed (passwords may hold any).
  readonly control?: boolean;
}

export function text(body: JsonObject, key: string, rule: TextRule): string {
  const value = body[key];
  if (typeof value !== 'string') return fail(400, rule.code);
  const result = rule.trim ? value.trim() : value;
  const length = textLength(result);
  if (length < (rule.min ?? 1) || length > rule.max) return fail(400, rule.code);
  if (!rule.control && CONTROL.test(result)) return fail(400, rule.code);
  return result;
}

export function optionalText(body: JsonObject, key: string, rule: TextRule): string | undefined {
  return body[key] === undefined ? undefined : text(body, key, rule);
}

export function integer(body: JsonObject, key: string, rule: { readonly code: string; readonly min: number; readonly max: number }): number {
  const value = body[key];
  if (typeof value !== 'number' || !Number.isSafeInteger(value) || value < rule.min || value > rule.max) return fail(400, rule.code);
  return value;
}

export function boolean(body: JsonObject, key: string, code: string): boolean {
  const value = body[key];
  if (typeof value !== 'boolean') return fail(400, code);
  return value;
}

export function oneOf<T extends string>(body: JsonObject, key: string, values: readonly T[], code: string): T {
  const value = body[key];
  if (typeof value !== 'string' || !(values as readonly string[]).includes(value)) return fail(400, code);
  return value as T;
}

// A positive person id in a path segment.
export function idParam(segment: string | undefined): number {
  if (segment === undefined || !/^[1-9][0-9]{0,14}$/u.test(segment)) return fail(400, 'id');
  return Number(segment);
}
