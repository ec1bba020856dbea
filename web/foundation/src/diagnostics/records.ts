// What a diagnostic record may hold: known event names and numeric fields
// only (never conversation content), and the error-name table used for
// `code`.

import { DIAGNOSTIC_EVENTS, FIELD_MAX, FIELD_MIN, NUMERIC_FIELDS, type DiagnosticEvent, type NumericField } from '@zarn/contract';

export { DIAGNOSTIC_EVENTS, FIELD_MAX, FIELD_MIN, NUMERIC_FIELDS, type DiagnosticEvent, type NumericField };

export type DiagnosticData = Partial<Record<NumericField, number>>;

export interface DiagnosticRecord {
  readonly event: DiagnosticEvent;
  readonly at: number;
  readonly seq: number;
  readonly data: DiagnosticData;
}

const EVENT_SET: ReadonlySet<string> = new Set(DIAGNOSTIC_EVENTS);
const FIELD_SET: ReadonlySet<string> = new Set(NUMERIC_FIELDS);

export function isDiagnosticEvent(name: unknown): name is DiagnosticEvent {
  return typeof name === 'string' && EVENT_SET.has(name);
}

// Known fields with finite numbers (a boolean counts as 0 or 1), rounded and
// clamped; anything else is left out.
export function cleanData(...sources: readonly (Readonly<Record<string, unknown>> | undefined)[]): DiagnosticData {
  const data: Record<string, number> = {};
  for (const source of sources) {
    if (!source) continue;
    for (const [key, raw] of Object.entries(source)) {
      if (!FIELD_SET.has(key)) continue;
      const value = typeof raw === 'boolean' ? Number(raw) : raw;
      if (typeof value !== 'number' || !Number.isFinite(value)) continue;
      data[key] = Math.min(FIELD_MAX, Math.max(FIELD_MIN, Math.round(value)));
    }
  }
  return data;
}

export const ERROR_NAMES = [
  'Error',
  'TypeError',
  'RangeError',
  'ReferenceError',
  'SyntaxError',
  'NotAllowedError',
  'NotFoundError',
  'NotReadableError',
  'AbortError',
  'SecurityError',
  'NetworkError',
] as const;

// Position (from 1) of the error's name in the table; 1 for other names, 0
// when there is no name to read.
export function errorCode(error: unknown): number {
  let name: unknown;
  try {
    name = typeof error === 'object' && error !== null ? (error as { name?: unknown }).name : undefined;
  } catch {
    return 0;
  }
  if (typeof name !== 'string') return 0;
  const index = (ERROR_NAMES as readonly string[]).indexOf(name);
  return index < 0 ? 1 : index + 1;
}
