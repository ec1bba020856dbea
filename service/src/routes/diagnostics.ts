// POST /api/diagnostics: the page's ring of technical events, uploaded in
// batches of up to 16 (also by navigator.sendBeacon, whose body may come as
// text/plain). Stored for a week for investigating failures; a record
// uploaded twice (a beacon, then the ordinary upload) is kept once.
import { diagnosticsBatch } from '@zarn/contract';
import { decoded, parsedJson } from '../api/body';
import { WindowLimiter } from '../api/rateLimit';
import { apiRoute, fail, tooMany } from '../api/respond';
import { requireCaller } from '../accounts/caller';
import { BodyTooLarge, readBody, sendEmpty } from '../http';
import type { RouteModule } from '../server';

export const DIAGNOSTICS_BODY_LIMIT = 32 * 1024;
const KEEP_MS = 7 * 24 * 3600 * 1000;
const UPLOADS_PER_MINUTE = 30;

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
      const batch = decoded(diagnosticsBatch, parsedJson(raw));
      const t = now();
      db.transaction(() => {
        prune.run(t - KEEP_MS);
        for (const e of batch.events) insert.run(batch.id, user.id, batch.build, e.event, e.seq, e.at, JSON.stringify(e.data), t);
      })();
      sendEmpty(res, 204);
    }),
  );
};
