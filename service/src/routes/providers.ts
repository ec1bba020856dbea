// /api/providers: personal connections to Google Calendar, Spotify and
// GitHub, their settings, and calendar reminders. The local service's
// providers are simulated: their consent pages are served under
// /dev/providers/ (routes/devProviders.ts), so they exist in development
// mode only and are "not available" otherwise.
import {
  type ProviderConnection,
  type ProviderDisconnectResult,
  providerFinishRequest,
  type ProviderFinishResult,
  type ProviderId,
  type ProviderSettingKey,
  providerSettingRequest,
  type ProvidersResponse,
  providerStartRequest,
  type ProviderStartResult,
  remindersRequest,
  type RemindersResponse,
} from '@zarn/contract';
import { idParam, readRequest } from '../api/body';
import { apiRoute, fail } from '../api/respond';
import { requireCaller } from '../accounts/caller';
import { getUser, type User } from '../accounts/users';
import { sendJson } from '../http';
import { FLOW_TTL_MS, isProvider, PROVIDER_IDS, PROVIDERS } from '../providers/catalogue';
import { connect, connection, disconnect, dropFlow, flowByReceipt, saveSetting, startFlow } from '../providers/connections';
import { providerProfile, type ProviderProfileResponse } from '../providers/panels';
import { dueReminders, eventOfReceipt, LATE_MS, type CalendarEvent } from '../providers/reminders';
import { mayLookUp } from '../people/friends';
import type { RouteModule, ServiceContext } from '../server';

export const authorizePath = (provider: ProviderId): string => `/dev/providers/${provider}/authorize`;

export function calendarEvents(context: Pick<ServiceContext, 'db'>, userId: number, since: number): CalendarEvent[] {
  return context.db
    .prepare(
      'SELECT id, title, starts_at AS startsAt FROM calendar_events WHERE user_id = ? AND starts_at > ? ORDER BY starts_at, id LIMIT 500',
    )
    .all(userId, since) as CalendarEvent[];
}

export const providerRoutes: RouteModule = (router, context) => {
  const { db, now, dev } = context;

  // Connections are personal and lasting: guests have none.
  const member = (req: Parameters<typeof requireCaller>[1]): User => {
    const { user } = requireCaller(context, req);
    return user.kind === 'guest' ? fail(403, 'guest') : user;
  };
  const providerOf = (segment: string | undefined): ProviderId => (isProvider(segment) ? segment : fail(404, 'provider'));

  const describe = (userId: number, provider: ProviderId): ProviderConnection => {
    const held = connection(db, userId, provider);
    return {
      available: dev,
      connected: held !== null,
      reconnect: held !== null && held.expiresAt <= now(),
      label: held?.label ?? '',
      ...PROVIDERS[provider].settings,
      ...held?.settings,
    };
  };

  router.get(
    '/api/providers',
    apiRoute(({ req, res }) => {
      const user = member(req);
      const connections = Object.fromEntries(PROVIDER_IDS.map((provider) => [provider, describe(user.id, provider)])) as Record<
        ProviderId,
        ProviderConnection
      >;
      // GitHub organisations (app installations) are not offered here.
      sendJson(res, 200, { connections, organization: null } satisfies ProvidersResponse);
    }),
  );

  router.post(
    '/api/providers/reminders',
    apiRoute(async ({ req, res }) => {
      const user = member(req);
      const { device, ack = [] } = await readRequest(req, remindersRequest);
      const calendar = connection(db, user.id, 'google');
      if (!calendar || calendar.expiresAt <= now()) fail(409, 'not_connected');

      const own = db.prepare('SELECT 1 FROM calendar_events WHERE id = ? AND user_id = ?');
      const record = db.prepare('INSERT OR IGNORE INTO reminder_acks (user_id, device, receipt, acked_at) VALUES (?, ?, ?, ?)');
      db.transaction(() => {
        db.prepare('DELETE FROM reminder_acks WHERE acked_at < ?').run(now() - 2 * 24 * 3600 * 1000);
        for (const receipt of ack) {
          const event = eventOfReceipt(receipt);
          if (event !== null && own.get(event, user.id) !== undefined) record.run(user.id, device, receipt, now());
        }
      })();
      const shown = new Set(
        db.prepare('SELECT receipt FROM reminder_acks WHERE user_id = ? AND device = ?').pluck().all(user.id, device) as string[],
      );
      const settings = {
        before: calendar.settings.before === true,
        start: calendar.settings.start === true,
        sound: calendar.settings.sound === true,
      };
      const due = dueReminders(calendarEvents(context, user.id, now() - LATE_MS), settings, shown, now());
      sendJson(res, 200, due satisfies RemindersResponse);
    }),
  );

  // A profile card's share of the person's providers. Anyone signed in
  // (guests too) sees it for the people whose profile they may open: the
  // same rule as /api/people/<id>, with the same "not found" otherwise.
  router.get(
    '/api/providers/profile/:id',
    apiRoute(({ req, res, params }) => {
      const { user: me } = requireCaller(context, req);
      const id = idParam(params['id']);
      if (!getUser(db, id) || !mayLookUp(db, me.id, id, now())) fail(404, 'not_found');
      sendJson(res, 200, providerProfile(db, id, now()) satisfies ProviderProfileResponse);
    }),
  );

  router.post(
    '/api/providers/:provider/start',
    apiRoute(async ({ req, res, params }) => {
      const user = member(req);
      const provider = providerOf(params['provider']);
      await readRequest(req, providerStartRequest);
      if (!dev) fail(503, 'unavailable');
      const { receipt, state } = startFlow(db, user.id, provider, now());
      const answer: ProviderStartResult = {
        authorizeURL: `${context.origin()}${authorizePath(provider)}?state=${state}`,
        receipt,
        expiresIn: FLOW_TTL_MS / 1000,
      };
      sendJson(res, 200, answer);
    }),
  );

  router.post(
    '/api/providers/:provider/finish',
    apiRoute(async ({ req, res, params }) => {
      const user = member(req);
      const provider = providerOf(params['provider']);
      const { receipt, confirm } = await readRequest(req, providerFinishRequest);
      const flow = flowByReceipt(db, user.id, provider, receipt) ?? fail(404, 'receipt');
      const answer = (result: ProviderFinishResult) => {
        sendJson(res, 200, result);
      };
      // A refusal, or a consent page left unanswered too long.
      if (flow.stage === 'denied' || flow.expiresAt <= now()) {
        dropFlow(db, flow.receiptHash);
        answer({ stage: 'denied' });
        return;
      }
      if (flow.stage === 'pending') {
        if (confirm) fail(409, 'pending');
        answer({ stage: 'pending' });
        return;
      }
      const label = flow.label ?? '';
      if (!confirm) {
        answer({ stage: 'confirm', label });
        return;
      }
      db.transaction(() => {
        connect(db, user.id, provider, label, now());
        dropFlow(db, flow.receiptHash);
      })();
      answer({ stage: 'connected', label });
    }),
  );

  router.patch(
    '/api/providers/:provider',
    apiRoute(async ({ req, res, params }) => {
      const user = member(req);
      const provider = providerOf(params['provider']);
      const keys = Object.keys(PROVIDERS[provider].settings) as ProviderSettingKey[];
      const { key, value } = await readRequest(req, providerSettingRequest(keys));
      if (!saveSetting(db, user.id, provider, key, value)) fail(409, 'not_connected');
      sendJson(res, 200, describe(user.id, provider));
    }),
  );

  router.delete(
    '/api/providers/:provider',
    apiRoute(({ req, res, params }) => {
      const user = member(req);
      const provider = providerOf(params['provider']);
      if (!disconnect(db, user.id, provider)) fail(409, 'not_connected');
      // The simulated provider's grant goes with the connection, so there is
      // nothing left for the user to revoke at the provider.
      sendJson(res, 200, { checkProviderPermissions: false } satisfies ProviderDisconnectResult);
    }),
  );
};
