// The simulated providers (development mode only): a consent page per
// provider that behaves like an OAuth authorisation page, and what the
// providers report, which a developer sets for the signed-in user: the
// calendar behind the Google connection (/dev/providers/google/events), the
// track Spotify plays (/dev/providers/spotify/track) and the open GitHub pull
// requests (/dev/providers/github/pulls).
import type { ServerResponse } from 'node:http';
import { BodyTooLarge, readBody, sendEmpty, sendJson } from '../http';
import { textLength } from '@zarn/contract';
import { idParam, integer, onlyKeys, readJsonObject, text, type JsonObject } from '../api/body';
import { apiRoute, fail } from '../api/respond';
import { requireCaller } from '../accounts/caller';
import { getUser } from '../accounts/users';
import { isProvider, PROVIDERS } from '../providers/catalogue';
import { answerFlow, pendingFlowByState } from '../providers/connections';
import {
  ARTIST_NAME_MAX,
  ARTISTS_MAX,
  clearTrack,
  dropPull,
  pullAddress,
  pullsOf,
  PULL_NUMBER_MAX,
  PULL_TITLE_MAX,
  REPOSITORY_SHAPE,
  savePull,
  setTrack,
  TRACK_ID_SHAPE,
  TRACK_NAME_MAX,
  trackOf,
  type StoredPull,
} from '../providers/panels';
import type { RouteModule } from '../server';
import { fromThisMachine } from './devLoopback';
import { authorizePath, calendarEvents } from './providers';

export const CONSENT_BODY_LIMIT = 4096;
const LABEL_MAX = 100;
const TITLE_MAX = 200;
const DAY_MS = 24 * 3600 * 1000;

const escapeHtml = (value: string): string => value.replace(/[&<>"']/gu, (ch) => `&#${ch.charCodeAt(0)};`);

function sendPage(res: ServerResponse, status: number, title: string, body: string): void {
  const html = [
    '<!doctype html>',
    '<html lang="en">',
    '<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">',
    `<title>${escapeHtml(title)}</title>`,
    '<style>body{font:16px/1.5 system-ui,sans-serif;max-width:32rem;margin:3rem auto;padding:0 1rem}button{font:inherit;padding:.4rem 1rem;margin-right:.5rem}input{font:inherit;width:100%}</style>',
    '</head>',
    `<body><h1>${escapeHtml(title)}</h1>${body}</body>`,
    '</html>',
    '',
  ].join('\n');
  res.writeHead(status, {
    'Content-Type': 'text/html; charset=utf-8',
    'Content-Length': Buffer.byteLength(html),
    'Cache-Control': 'no-store',
    'X-Content-Type-Options': 'nosniff',
    // A consent page must not be framed (clickjacking) nor leak its state.
    'Content-Security-Policy': "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'",
    'X-Frame-Options': 'DENY',
    'Referrer-Policy': 'no-referrer',
  });
  res.end(html);
}

const GONE = 'This authorization request has expired or was already answered. Start connecting again from Zarn.';

export const devProviderRoutes: RouteModule = (router, context) => {
  const { db, now, dev } = context;
  if (!dev) return;

  router.get('/dev/providers/:provider/authorize', ({ req, res, params, query }) => {
    const provider = params['provider'];
    if (!fromThisMachine(req) || !isProvider(provider)) {
      sendPage(res, isProvider(provider) ? 403 : 404, 'Not available', '<p>This page is not available.</p>');
      return;
    }
    const info = PROVIDERS[provider];
    const state = query.get('state') ?? '';
    const flow = pendingFlowByState(db, provider, state, now());
    if (!flow) {
      sendPage(res, 410, `${info.title} (simulated)`, `<p>${escapeHtml(GONE)}</p>`);
      return;
    }
    const user = getUser(db, flow.userId);
    const account = user?.email ?? user?.name ?? '';
    sendPage(
      res,
      200,
      `${info.title} (simulated)`,
      [
        `<p>Zarn asks to ${escapeHtml(info.asks)}.</p>`,
        `<form method="post" action="${authorizePath(provider)}">`,
        `<input type="hidden" name="state" value="${escapeHtml(state)}">`,
        `<p><label>Account<br><input name="account" maxlength="${LABEL_MAX}" value="${escapeHtml(account)}"></label></p>`,
        '<p><button type="submit" name="decision" value="allow">Allow</button><button type="submit" name="decision" value="deny">Deny</button></p>',
        '</form>',
      ].join('\n'),
    );
  });

  router.post('/dev/providers/:provider/authorize', async ({ req, res, params }) => {
    const provider = params['provider'];
    if (!fromThisMachine(req) || !isProvider(provider)) {
      sendPage(res, isProvider(provider) ? 403 : 404, 'Not available', '<p>This page is not available.</p>');
      return;
    }
    // The form posts from this very page; a post made by another site is refused.
    const origin = req.headers.origin;
    if (origin !== undefined && origin !== 'null' && URL.canParse(origin) && new URL(origin).host !== req.headers.host) {
      sendPage(res, 403, 'Not available', '<p>This page is not available.</p>');
      return;
    }
    const info = PROVIDERS[provider];
    let form: URLSearchParams;
    try {
      form = new URLSearchParams((await readBody(req, CONSENT_BODY_LIMIT)).toString('utf8'));
    } catch (error) {
      if (!(error instanceof BodyTooLarge)) throw error;
      sendPage(res, 413, `${info.title} (simulated)`, '<p>The form is too large.</p>');
      return;
    }
    const decision = form.get('decision');
    const account = (form.get('account') ?? '').trim();
    const flow = pendingFlowByState(db, provider, form.get('state') ?? '', now());
    if (!flow) {
      sendPage(res, 410, `${info.title} (simulated)`, `<p>${escapeHtml(GONE)}</p>`);
      return;
    }
    if ((decision !== 'allow' && decision !== 'deny') || (decision === 'allow' && (account === '' || textLength(account) > LABEL_MAX))) {
      sendPage(res, 400, `${info.title} (simulated)`, '<p>Choose Allow or Deny, and name the account to connect.</p>');
      return;
    }
    answerFlow(db, flow.receiptHash, decision === 'allow', decision === 'allow' ? account : null);
    const done = decision === 'allow' ? 'Authorization complete.' : 'Authorization cancelled.';
    sendPage(res, 200, `${info.title} (simulated)`, `<p>${done} You can close this window and return to Zarn.</p>`);
  });

  // The signed-in user whose simulated provider data a request sets or reads.
  const simulatedUser = (req: Parameters<typeof requireCaller>[1]) => {
    if (!fromThisMachine(req)) fail(403, 'origin');
    return requireCaller(context, req).user;
  };

  // The signed-in user's simulated calendar: {title, in (seconds from now)}
  // or {title, start (epoch seconds)}.
  router.post(
    '/dev/providers/google/events',
    apiRoute(async ({ req, res }) => {
      const user = simulatedUser(req);
      const body = await readJsonObject(req);
      onlyKeys(body, ['title', 'in', 'start']);
      const title = text(body, 'title', { code: 'title', max: TITLE_MAX, trim: true });
      const startsAt =
        body['start'] !== undefined
          ? integer(body, 'start', {
              code: 'start',
              min: Math.floor((now() - DAY_MS) / 1000),
              max: Math.floor((now() + 365 * DAY_MS) / 1000),
            }) * 1000
          : now() + integer(body, 'in', { code: 'in', min: -86_400, max: 365 * 86_400 }) * 1000;
      const id = Number(
        db
          .prepare('INSERT INTO calendar_events (user_id, title, starts_at, created_at) VALUES (?, ?, ?, ?)')
          .run(user.id, title, startsAt, now()).lastInsertRowid,
      );
      sendJson(res, 201, { id, title, start: Math.floor(startsAt / 1000) });
    }),
  );

  router.get(
    '/dev/providers/google/events',
    apiRoute(({ req, res }) => {
      const user = simulatedUser(req);
      const events = calendarEvents(context, user.id, now() - DAY_MS).map((event) => ({
        id: event.id,
        title: event.title,
        start: Math.floor(event.startsAt / 1000),
      }));
      sendJson(res, 200, { events });
    }),
  );

  const artistsOf = (body: JsonObject): string[] => {
    const artists = body['artists'];
    if (!Array.isArray(artists) || artists.length < 1 || artists.length > ARTISTS_MAX) return fail(400, 'artists');
    return artists.map((artist: unknown) => text({ artist }, 'artist', { code: 'artists', max: ARTIST_NAME_MAX, trim: true }));
  };

  // What the signed-in user's simulated Spotify is playing: {id, name,
  // artists (names)}; DELETE stops it.
  router.put(
    '/dev/providers/spotify/track',
    apiRoute(async ({ req, res }) => {
      const user = simulatedUser(req);
      const body = await readJsonObject(req);
      onlyKeys(body, ['id', 'name', 'artists']);
      const id = body['id'];
      if (typeof id !== 'string' || !TRACK_ID_SHAPE.test(id)) fail(400, 'id');
      const track = { id, name: text(body, 'name', { code: 'name', max: TRACK_NAME_MAX, trim: true }), artists: artistsOf(body) };
      setTrack(db, user.id, track, now());
      sendJson(res, 200, { track: trackOf(db, user.id) });
    }),
  );

  router.get(
    '/dev/providers/spotify/track',
    apiRoute(({ req, res }) => {
      const user = simulatedUser(req);
      sendJson(res, 200, { track: trackOf(db, user.id) });
    }),
  );

  router.delete(
    '/dev/providers/spotify/track',
    apiRoute(({ req, res }) => {
      clearTrack(db, simulatedUser(req).id);
      sendEmpty(res, 204);
    }),
  );

  const pullRecord = (pull: StoredPull) => ({ ...pull, html_url: pullAddress(pull.repository, pull.number) });

  // Opens a pull request on the signed-in user's simulated GitHub:
  // {repository "owner/name", number, title}; the same repository and number
  // again retitles it. DELETE /dev/providers/github/pulls/<id> closes it.
  router.post(
    '/dev/providers/github/pulls',
    apiRoute(async ({ req, res }) => {
      const user = simulatedUser(req);
      const body = await readJsonObject(req);
      onlyKeys(body, ['repository', 'number', 'title']);
      const repository = body['repository'];
      if (typeof repository !== 'string' || !REPOSITORY_SHAPE.test(repository)) fail(400, 'repository');
      const number = integer(body, 'number', { code: 'number', min: 1, max: PULL_NUMBER_MAX });
      const title = text(body, 'title', { code: 'title', max: PULL_TITLE_MAX, trim: true });
      const { id, created } = savePull(db, user.id, { repository, number, title }, now());
      sendJson(res, created ? 201 : 200, pullRecord({ id, repository, number, title }));
    }),
  );

  router.get(
    '/dev/providers/github/pulls',
    apiRoute(({ req, res }) => {
      const user = simulatedUser(req);
      sendJson(res, 200, { pulls: pullsOf(db, user.id).map(pullRecord) });
    }),
  );

  router.delete(
    '/dev/providers/github/pulls/:id',
    apiRoute(({ req, res, params }) => {
      const user = simulatedUser(req);
      if (!dropPull(db, user.id, idParam(params['id']))) fail(404, 'pull');
      sendEmpty(res, 204);
    }),
  );
};
