// Spaces: the caller's list, creating one, joining one through a door, and
// the door (gate) itself.
import { createSpaceRequest, gateRequest, type GateResult, type SpaceJoinResult, type SpacesResponse } from '@zarn/contract';
import { readRequest } from '../api/body';
import { apiRoute, fail } from '../api/respond';
import { requireCaller, requireSpace } from '../accounts/caller';
import { sendJson } from '../http';
import { demoMap } from '../maps/demoMap';
import { loadMap } from '../maps/maps';
import type { RouteModule } from '../server';
import { doorAt, doorMode } from '../spaces/gate';
import {
  addMembership,
  createdCount,
  createSpace,
  doorPass,
  dropDoorPass,
  findSpace,
  grantDoorPass,
  membership,
  OPEN_SPACE_SLUG,
  userSpaces,
} from '../spaces/spaces';

export const spaceRoutes: RouteModule = (router, context) => {
  const { db, now, openJoin, spaceLimit } = context;

  router.get(
    '/api/spaces',
    apiRoute(({ req, res }) => {
      const { user } = requireCaller(context, req);
      const spaces = userSpaces(db, user.id, now()).map(({ slug, name, icon, role }) => ({ slug, name, icon, role }));
      const canCreate = spaceLimit > 0 && (user.kind !== 'account' || createdCount(db, user.id) < spaceLimit);
      sendJson(res, 200, { spaces, canCreate } satisfies SpacesResponse);
    }),
  );

  router.post(
    '/api/spaces',
    apiRoute(async ({ req, res }) => {
      const { user } = requireCaller(context, req);
      const { space: name } = await readRequest(req, createSpaceRequest);
      if (spaceLimit === 0) fail(403, 'closed', { error: 'Creating spaces is turned off on this server.' });
      // A space needs an administrator who can sign in again.
      if (user.kind !== 'account') fail(403, 'account');
      if (createdCount(db, user.id) >= spaceLimit) fail(409, 'limit');
      const lobby = openJoin ? findSpace(db, OPEN_SPACE_SLUG) : null;
      const space = createSpace(db, { name, createdBy: user.id, map: demoMap(lobby, { id: user.id, name: user.name }) }, now());
      sendJson(res, 200, { slug: space.slug, name: space.name });
    }),
  );

  router.post(
    '/api/spaces/:slug/join',
    apiRoute(({ req, res, params }) => {
      const { user } = requireCaller(context, req);
      if (user.kind === 'guest') fail(401, 'account');
      const space = findSpace(db, params['slug'] ?? '') ?? fail(404, 'missing');
      const held = membership(db, space.id, user.id, now());
      const answer = (role: SpaceJoinResult['role']) => {
        sendJson(res, 200, { slug: space.slug, name: space.name, role } satisfies SpaceJoinResult);
      };
      if (held && held.role !== 'guest') {
        answer(held.role);
        return;
      }
      // Only a door that offered joining, or the open space, lets one in.
      const byDoor = doorPass(db, user.id, space.id, now())?.canJoin === true;
      if (!byDoor && !(openJoin && space.slug === OPEN_SPACE_SLUG)) fail(403, 'closed');
      db.transaction(() => {
        addMembership(db, space.id, user.id, 'member', null, now());
        dropDoorPass(db, user.id, space.id);
      })();
      answer('member');
    }),
  );

  router.post(
    '/api/gate',
    apiRoute(async ({ req, res }) => {
      const caller = requireCaller(context, req);
      const { i } = await readRequest(req, gateRequest);
      const here = requireSpace(context, req, caller);
      const door = doorAt(loadMap(db, here.space.id), i) ?? fail(404, 'gate');
      // Only the person standing on the door, where they may be, is let through it.
      if (!context.presence.standsAtGate(here.space.id, caller.user.id, i)) fail(403, 'gate');
      const target = door.target === null ? null : findSpace(db, door.target);
      const role = target ? (membership(db, target.id, caller.user.id, now())?.role ?? null) : null;
      const mode = doorMode(door, target !== null, caller.user.kind, role);
      // What the door offered is remembered, so that the join or the guest
      // visit that follows is allowed without any other invitation.
      if (target && role === null && (mode === 'join' || mode === 'choose' || mode === 'guest')) {
        grantDoorPass(db, caller.user.id, target.id, { canJoin: mode !== 'guest', canVisit: mode !== 'join' }, now());
      }
      const answer: GateResult = {
        mode,
        slug: target?.slug ?? door.target ?? '',
        name: target?.name ?? door.label,
        from: here.space.slug,
      };
      sendJson(res, 200, answer);
    }),
  );
};
