// GET /api/me: who the caller is and which space to enter. The space asked
// for (X-Space) is given when the caller may enter it; otherwise the answer
// falls back to a space of theirs and says it was denied.
import type { MeResponse } from '@zarn/contract';
import { apiRoute } from '../api/respond';
import { callerOf, requestedSlug } from '../accounts/caller';
import { sendJson } from '../http';
import type { RouteModule } from '../server';
import { createdCount, spaceAccess, userSpaces, type Space } from '../spaces/spaces';

export const meRoutes: RouteModule = (router, context) => {
  const { db, now, openJoin, spaceLimit } = context;
  router.get(
    '/api/me',
    apiRoute(({ req, res }) => {
      const caller = callerOf(context, req);
      if (!caller) {
        sendJson(res, 200, { authenticated: false, experience: false, canCreate: spaceLimit > 0, dev: openJoin } satisfies MeResponse);
        return;
      }
      const { user } = caller;
      const asked = requestedSlug(req);
      let space: Space | undefined;
      let denied = false;
      if (asked !== undefined) {
        space = spaceAccess(db, user.id, asked, now())?.space;
        denied = space === undefined;
      }
      space ??= userSpaces(db, user.id, now())[0];
      // Guests and quick-entry users may try: creating asks them to sign in.
      const canCreate = spaceLimit > 0 && (user.kind !== 'account' || createdCount(db, user.id) < spaceLimit);
      const answer: MeResponse = {
        authenticated: true,
        ...(user.kind === 'quick' ? {} : { kind: user.kind }),
        id: user.id,
        ...(user.email !== null ? { email: user.email } : {}),
        ...(user.locale !== null ? { locale: user.locale } : {}),
        ...(space ? { space: { slug: space.slug, name: space.name } } : {}),
        denied,
        experience: false,
        canCreate,
        dev: openJoin,
      };
      sendJson(res, 200, answer);
    }),
  );
};
