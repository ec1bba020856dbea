// The caller's profile, the space's members directory, other people's
// profiles and friendships.
import {
  type FriendChange,
  type FriendEntry,
  type FriendsResponse,
  languageRequest,
  type MembersResponse,
  type PersonResponse,
  type PersonSpace,
  profileRequest,
  type Role,
} from '@zarn/contract';
import { idParam, readRequest } from '../api/body';
import { apiRoute, fail } from '../api/respond';
import { requireCaller, requestedSlug, requireSpace, type Caller } from '../accounts/caller';
import { getUser, type User } from '../accounts/users';
import { sendEmpty, sendJson } from '../http';
import { askFriend, dropFriend, friendsOf, friendState, mayLookUp, shareSpace } from '../people/friends';
import type { RouteModule } from '../server';
import { membership, spaceAccess, userSpaces } from '../spaces/spaces';

export const peopleRoutes: RouteModule = (router, context) => {
  const { db, now, presence } = context;

  // Friendships belong to people who can come back: not to guests.
  const requireFriendable = (caller: Caller): User => (caller.user.kind === 'guest' ? fail(401, 'account') : caller.user);

  router.put(
    '/api/profile',
    apiRoute(async ({ req, res }) => {
      const { user } = requireCaller(context, req);
      const { name, avatar } = await readRequest(req, profileRequest);
      db.prepare('UPDATE users SET name = ?, avatar = ? WHERE id = ?').run(name, JSON.stringify(avatar), user.id);
      presence.profileSaved(user.id, name, avatar);
      sendEmpty(res, 204);
    }),
  );

  router.put(
    '/api/profile/language',
    apiRoute(async ({ req, res }) => {
      const { user } = requireCaller(context, req);
      const { language } = await readRequest(req, languageRequest);
      db.prepare('UPDATE users SET locale = ? WHERE id = ?').run(language, user.id);
      sendEmpty(res, 204);
    }),
  );

  router.get(
    '/api/members',
    apiRoute(({ req, res }) => {
      const caller = requireCaller(context, req);
      const here = requireSpace(context, req, caller);
      if (here.role === 'guest') fail(403, 'guest');
      const rows = db
        .prepare(
          `SELECT u.id, u.name, u.avatar, m.role FROM memberships m JOIN users u ON u.id = m.user_id
           WHERE m.space_id = ? AND m.role <> 'guest' ORDER BY u.name COLLATE NOCASE, u.id`,
        )
        .all(here.space.id) as { id: number; name: string; avatar: string; role: Role }[];
      const members = rows.map((row) => ({ id: row.id, n: row.name, av: JSON.parse(row.avatar) as object, r: row.role }));
      sendJson(res, 200, { members } satisfies MembersResponse);
    }),
  );

  router.get(
    '/api/people/:id',
    apiRoute(({ req, res, params }) => {
      const { user: me } = requireCaller(context, req);
      const id = idParam(params['id']);
      const person = getUser(db, id);
      if (!person || !mayLookUp(db, me.id, id, now())) fail(404, 'not_found');
      const friend = friendState(db, me.id, id);
      const mine = new Set(userSpaces(db, me.id, now()).map((space) => space.id));
      // Spaces not shared are shown to friends only, and never guest visits.
      const spaces: PersonSpace[] = userSpaces(db, id, now())
        .filter((space) => mine.has(space.id) || (friend === 'yes' && space.role !== 'guest'))
        .map((space) => ({ slug: space.slug, name: space.name, icon: space.icon, shared: mine.has(space.id) }));
      const slug = requestedSlug(req);
      const here = slug === undefined ? null : spaceAccess(db, me.id, slug, now());
      const guestHere = here !== null && membership(db, here.space.id, id, now())?.role === 'guest';
      const answer: PersonResponse = {
        profile: { n: person.name, av: person.avatar, friend, guest: person.kind === 'guest' || guestHere, pins: [], spaces },
        online: presence.isOnline(id),
      };
      sendJson(res, 200, answer);
    }),
  );

  router.get(
    '/api/friends',
    apiRoute(({ req, res }) => {
      const me = requireFriendable(requireCaller(context, req));
      const friends: FriendEntry[] = [];
      for (const row of friendsOf(db, me.id)) {
        const person = getUser(db, row.id);
        if (person) friends.push({ id: row.id, n: person.name, av: person.avatar, state: row.state, online: presence.isOnline(row.id) });
      }
      friends.sort((a, b) => a.n.localeCompare(b.n) || a.id - b.id);
      sendJson(res, 200, { friends } satisfies FriendsResponse);
    }),
  );

  router.post(
    '/api/friends/:id',
    apiRoute(({ req, res, params }) => {
      const me = requireFriendable(requireCaller(context, req));
      const id = idParam(params['id']);
      if (id === me.id) fail(400, 'self');
      const person = getUser(db, id);
      const state = person ? friendState(db, me.id, id) : '';
      // One can ask people met in a space, and answer whoever asked.
      if (!person || !(state !== '' || shareSpace(db, me.id, id, now()))) fail(404, 'not_found');
      if (person.kind === 'guest') fail(403, 'guest');
      sendJson(res, 200, { friend: askFriend(db, me.id, id, now()) } satisfies FriendChange);
    }),
  );

  router.delete(
    '/api/friends/:id',
    apiRoute(({ req, res, params }) => {
      const me = requireFriendable(requireCaller(context, req));
      const id = idParam(params['id']);
      dropFriend(db, me.id, id);
      sendJson(res, 200, { friend: '' } satisfies FriendChange);
    }),
  );
};
