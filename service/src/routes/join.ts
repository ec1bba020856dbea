// Invitations and entry: the preview of a link, making links, and joining a
// space by a link or, when the service allows it, by quick entry.
import { createInviteRequest, type CreateInviteResult, type InvitePreview, joinRequest, type JoinResult } from '@zarn/contract';
import { readRequest } from '../api/body';
import { WindowLimiter } from '../api/rateLimit';
import { apiRoute, fail, tooMany } from '../api/respond';
import { callerOf, requireCaller, requireSpace, signIn } from '../accounts/caller';
import { TOKEN_SHAPE } from '../accounts/secrets';
import { createUser } from '../accounts/users';
import { sendJson } from '../http';
import type { RouteModule } from '../server';
import { createInvite, findInvite, inviteStatus, useInvite, type Invite } from '../spaces/invites';
import { addMembership, findSpace, membership, OPEN_SPACE_SLUG, outranks, spaceById, type Space } from '../spaces/spaces';

// Accounts quick entry may make for one address: plenty for a room of
// people behind one router, too few to fill an office with sockets.
export const QUICK_ENTRIES_PER_MINUTE = 30;

export const joinRoutes: RouteModule = (router, context) => {
  const { db, now, openJoin } = context;
  const quickEntries = new WindowLimiter(QUICK_ENTRIES_PER_MINUTE, 60_000, now);

  // The invitation behind a token that still admits people, or the refusal
  // the page shows: 404 "invite" (unknown, revoked) or 403 "spent".
  const liveInvite = (token: string): { invite: Invite; space: Space } => {
    if (!TOKEN_SHAPE.test(token)) return fail(400, 'invite');
    const invite = findInvite(db, token);
    if (!invite || invite.revoked) return fail(404, 'invite');
    const space = spaceById(db, invite.spaceId) ?? fail(404, 'invite');
    return { invite, space };
  };

  router.get(
    '/api/invite',
    apiRoute(({ res, query }) => {
      const { invite, space } = liveInvite(query.get('token') ?? '');
      if (inviteStatus(invite, now()) !== 'active') fail(403, 'spent');
      sendJson(res, 200, { role: invite.role, space: space.name } satisfies InvitePreview);
    }),
  );

  router.post(
    '/api/invites',
    apiRoute(async ({ req, res }) => {
      const caller = requireCaller(context, req);
      const { role, maxUses, hours } = await readRequest(req, createInviteRequest);
      const here = requireSpace(context, req, caller);
      // Members may bring guests; only administrators hand out membership.
      if (!here.member || here.role === 'guest' || (role !== 'guest' && here.role !== 'admin')) fail(403, 'role');
      const made = createInvite(db, { spaceId: here.space.id, role, maxUses, hours, createdBy: caller.user.id }, now());
      const answer: CreateInviteResult = {
        path: `/s/${here.space.slug}?invite=${made.token}`,
        id: made.id,
        expiresAt: Math.floor(made.expiresAt / 1000),
      };
      sendJson(res, 200, answer);
    }),
  );

  router.post(
    '/api/join',
    apiRoute(async ({ req, res }) => {
      const { invite: token, name, avatar = {} } = await readRequest(req, joinRequest);
      const caller = callerOf(context, req);
      const joined = (space: Space, id: number) => {
        sendJson(res, 200, { slug: space.slug, name: space.name, id } satisfies JoinResult);
      };

      if (token === undefined) {
        // Quick entry: anyone, into the open space only.
        const space = (openJoin ? findSpace(db, OPEN_SPACE_SLUG) : null) ?? fail(403, 'closed');
        if (caller) {
          addMembership(db, space.id, caller.user.id, 'member', null, now());
          joined(space, caller.user.id);
          return;
        }
        if (name === undefined) fail(400, 'name');
        const address = req.socket.remoteAddress ?? '';
        const wait = quickEntries.wait(address);
        if (wait > 0) tooMany(wait);
        quickEntries.hit(address);
        const id = db.transaction(() => {
          const created = createUser(db, { kind: 'quick', name, avatar }, now());
          addMembership(db, space.id, created, 'member', null, now());
          return created;
        })();
        signIn(context, req, res, id);
        joined(space, id);
        return;
      }

      const { invite, space } = liveInvite(token);
      const passEnd = invite.role === 'guest' ? invite.expiresAt : null;
      if (caller) {
        // Opening one's own link again (it may be used up by now) just enters.
        const held = membership(db, space.id, caller.user.id, now());
        if (held && !outranks(invite.role, held.role)) {
          joined(space, caller.user.id);
          return;
        }
        // A guest without an account cannot become a lasting member or an
        // administrator: it registers (keeping its id) and follows the link again.
        if (caller.user.kind === 'guest' && invite.role !== 'guest') fail(401, 'account');
        db.transaction(() => {
          if (!useInvite(db, invite.id, now())) fail(403, 'spent');
          addMembership(db, space.id, caller.user.id, invite.role, passEnd, now());
        })();
        joined(space, caller.user.id);
        return;
      }
      if (inviteStatus(invite, now()) !== 'active') fail(403, 'spent');
      // Membership and administration come with an account; only a guest
      // link lets someone in under a bare name.
      if (invite.role !== 'guest') fail(401, 'account');
      if (name === undefined) fail(401, 'auth');
      const id = db.transaction(() => {
        if (!useInvite(db, invite.id, now())) fail(403, 'spent');
        const created = createUser(db, { kind: 'guest', name, avatar }, now());
        addMembership(db, space.id, created, 'guest', passEnd, now());
        return created;
      })();
      signIn(context, req, res, id);
      joined(space, id);
    }),
  );
};
