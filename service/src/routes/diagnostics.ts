// POST /api/diagnostics: the page's ring of technical events, uploaded in
// batches of up to 16 (also by navigator.sendBeacon, whose body may come as
// text/plain). Stored for a week for investigating failures; a record
// uploaded twice (a beacon, then the ordinary upload) is kept once.
import type { DiagnosticsBatch } from '../../../web/foundation/src/contract/protocol';
import { isPlainObject } from '../api/body';
import { WindowLimiter } from '../api/rateLimit';
import { apiRoute, fail, tooMany } from '../api/respond';
import { requireCaller } from '../accounts/caller';
import { BodyTooLarge, readBody, sendEmpty } from '../http';
import type { RouteModule } from '../server';

export const DIAGNOSTICS_BODY_LIMIT = 32 * 1024;
export const DIAGNOSTICS_BATCH_MAX = 32;
const KEEP_MS = 7 * 24 * 3600 * 1000;
const UPLOADS_PER_MINUTE = 30;

export const DIAGNOSTIC_EVENTS: ReadonlySet<string> = new Set([
  'boot', 'heartbeat', 'page_hide', 'visibility', 'network', 'js_error', 'rejection', 'loop_stall', 'render_stall',
  'ws_connect', 'ws_open', 'ws_close', 'ws_stop', 'ws_stalled', 'media_join', 'media_live', 'media_failure',
  'media_reconnecting', 'media_disconnected', 'media_leave', 'media_device_error', 'conversation_join',
  'conversation_leave', 'status', 'consent', 'session_start', 'session_stop', 'media_retry', 'media_audio_blocked',
]);

const DATA_FIELDS: ReadonlySet<string> = new Set([
  'code', 'ms', 'line', 'column', 'conn', 'call', 'members', 'tiles', 'flags', 'fps', 'visible', 'online', 'status',
  'intentional', 'target', 'attempt',
]);

const LOG_ID = /^[0-9a-f]{24}$/u;
const BUILD = /^(?:dev|[A-Za-z0-9._-]{1,80})$/u;
const clamp = (v: number): number => Math.min(3_600_000, Math.max(-1, Math.round(v)));

// The batch, with only the numeric fields the page may send; a malformed
// batch is refused whole.
function readBatch(value: unknown): DiagnosticsBatch {
  if (!isPlainObject(value)) return fail(400, 'json');
  const { id, build, events } = value;
  if (typeof id !== 'string' || !LOG_ID.test(id)) return fail(400, 'id');
  if (typeof build !== 'string' || !BUILD.test(build)) return fail(400, 'build');
  if (!Array.isArray(events) || events.length > DIAGNOSTICS_BATCH_MAX) return fail(400, 'events');
  const out: DiagnosticsBatch = { id, build, events: [] };
  for (const e of events) {
    if (!isPlainObject(e)) return fail(400, 'events');
    const { event, at, seq, data } = e;
    if (typeof event !== 'string' || !DIAGNOSTIC_EVENTS.has(event)) return fail(400, 'events');
    if (typeof at !== 'number' || !Number.isSafeInteger(at) || at < 0) return fail(400, 'events');
    if (typeof seq !== 'number' || !Number.isSafeInteger(seq) || seq < 1) return fail(400, 'events');
    if (data !== undefined && !isPlainObject(data)) return fail(400, 'events');
    const kept: Record<string, number> = {};
    for (const [key, v] of Object.entries(data ?? {})) {
      if (DATA_FIELDS.has(key) && typeof v === 'number' && Number.isFinite(v)) kept[key] = clamp(v);
    }
    out.events.push({ event, at, seq, data: kept });
  }
  return out;
}

export const diagnosticsRoutes: RouteModule = (router, context) => {
  const { db, now } = context;
  const uploads = new WindowLimiter(UPLOADS_PER_MINUTE, 60_000, now);
  const insert = db.prepare(
    `INSERT INTO diagnostics (log_id, user_id, build, event, seq, at, data, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)
     ON CONFLICT (log_id, seq) DO NOTHING`,
  );
  const prune = db.prepare('DELETE FROM diagnostics WHERE received_at < ?');

  router.post(
    '/api/diagnostics',
    apiRoute(async ({ req, res }) => {
      const { user } = requireCaller(context, req);
      const key = String(user.id);
      const wait = uploads.wait(key);
      if (wait > 0) tooMany(wait);
      // Counted before the body is read, so that uploads sent all at once
      // cannot each pass the check above.
      uploads.hit(key);
      const type = (req.headers['content-type'] ?? '').split(';')[0]?.trim().toLowerCase();
      if (type !== 'application/json' && type !== 'text/plain') fail(415, 'content_type');
      let raw: Buffer;
      try {
        raw = await readBody(req, DIAGNOSTICS_BODY_LIMIT);
      } catch (error) {
        if (error instanceof BodyTooLarge) return fail(413, 'too_large');
        throw error;
      }
      let parsed: unknown;
      try {
        parsed = JSON.parse(raw.toString('utf8'));
      } catch {
        return fail(400, 'json');
      }
      const batch = readBatch(parsed);
      const t = now();
      db.transaction(() => {
        prune.run(t - KEEP_MS);
        for (const e of batch.events) insert.run(batch.id, user.id, batch.build, e.event, e.seq, e.at, JSON.stringify(e.data), t);
      })();
      sendEmpty(res, 204);
    }),
  );
};
