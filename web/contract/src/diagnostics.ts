// Diagnostics: the page's ring of technical events, uploaded to POST
// /api/diagnostics. A record holds a known event name and numeric fields
// only (never conversation content).
import { arrayOf, int, map, matching, MAX_INT, object, optional, plainObject, string, where, type Infer } from './decode';

export const DIAGNOSTIC_EVENTS = [
  'boot',
  'heartbeat',
  'page_hide',
  'visibility',
  'network',
  'js_error',
  'rejection',
  'loop_stall',
  'render_stall',
  'ws_connect',
  'ws_open',
  'ws_close',
  'ws_stop',
  'ws_stalled',
  'media_join',
  'media_live',
  'media_failure',
  'media_reconnecting',
  'media_disconnected',
  'media_leave',
  'media_device_error',
  'conversation_join',
  'conversation_leave',
  'status',
  'consent',
  'session_start',
  'session_stop',
  'media_retry',
  'media_audio_blocked',
] as const;
export type DiagnosticEvent = (typeof DIAGNOSTIC_EVENTS)[number];

/** The numeric fields a record may hold; others are dropped. */
export const NUMERIC_FIELDS = [
  'code',
  'ms',
  'line',
  'column',
  'conn',
  'call',
  'members',
  'tiles',
  'flags',
  'fps',
  'visible',
  'online',
  'status',
  'intentional',
  'target',
  'attempt',
] as const;
export type NumericField = (typeof NUMERIC_FIELDS)[number];

export const FIELD_MIN = -1;
export const FIELD_MAX = 3_600_000;
/** Records per upload. */
export const DIAGNOSTICS_BATCH_MAX = 32;

const EVENTS: ReadonlySet<string> = new Set(DIAGNOSTIC_EVENTS);
const FIELDS: ReadonlySet<string> = new Set(NUMERIC_FIELDS);
const clamp = (v: number): number => Math.min(FIELD_MAX, Math.max(FIELD_MIN, Math.round(v)));

/** The known numeric fields of `data`, rounded and clamped. */
function numericFields(data: Readonly<Record<string, unknown>> | undefined): Record<string, number> {
  const kept: Record<string, number> = {};
  for (const [key, v] of Object.entries(data ?? {})) {
    if (FIELDS.has(key) && typeof v === 'number' && Number.isFinite(v)) kept[key] = clamp(v);
  }
  return kept;
}

export const diagnosticsRecord = object(
  {
    /** One of DIAGNOSTIC_EVENTS. */
    event: where(string(Infinity, 'events'), (event) => EVENTS.has(event), 'events'),
    /** Epoch ms. */
    at: int(0, MAX_INT, 'events'),
    seq: int(1, MAX_INT, 'events'),
    /** Numeric fields only. */
    data: map(optional(plainObject('events')), numericFields),
  },
  { code: 'events' },
);
export type DiagnosticsRecord = Infer<typeof diagnosticsRecord>;

/** POST /api/diagnostics: a malformed batch, or one with fields it does not declare, is refused whole. */
export const diagnosticsBatch = object(
  {
    /** 24 lowercase hex digits. */
    id: matching(/^[0-9a-f]{24}$/u, 'id'),
    /** Main script file name ("index-<hash>.js") or "dev". */
    build: matching(/^(?:dev|[A-Za-z0-9._-]{1,80})$/u, 'build'),
    events: arrayOf(diagnosticsRecord, DIAGNOSTICS_BATCH_MAX, 'events'),
  },
  { code: 'json', strict: 'field' },
);
export type DiagnosticsBatch = Infer<typeof diagnosticsBatch>;
