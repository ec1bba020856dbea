// Who sent a request: the session cookie's user, and the space named by the
// X-Space header that the page attaches to every REST call.
import type { IncomingMessage, ServerResponse } from 'node:http';
import { fail } from '../api/respond';
import type { ServiceContext } from '../server';
import { spaceAccess, userSpaces, type Access } from '../spaces/spaces';
import {
  clearedSessionCookie,
  createSession,
  deleteSession,
  findSession,
  readCookie,
  sessionCookie,
  SESSION_COOKIE,
  type Session,
} from './sessions';
import { getUser, type User } from './users';

export interface Caller {
  readonly user: User;
  readonly session: Session;
}

type Context = Pick<ServiceContext, 'db' | 'now'>;

export function sessionOf({ db, now }: Context, req: IncomingMessage): Session | null {
  const token = readCookie(req.headers.cookie, SESSION_COOKIE);
  return token === undefined ? null : findSession(db, token, now());
}

export function callerOf(context: Context, req: IncomingMessage): Caller | null {
  const session = sessionOf(context, req);
  if (!session) return null;
  const user = getUser(context.db, session.userId);
  if (!user) return null;
  // A guest exists only through guest passes; once the last one is over the
  // guest is signed out.
  if (user.kind === 'guest' && userSpaces(context.db, user.id, context.now()).length === 0) return null;
  return { user, session };
}

export function requireCaller(context: Context, req: IncomingMessage): Caller {
  return callerOf(context, req) ?? fail(401, 'auth');
}

export function requestedSlug(req: IncomingMessage): string | undefined {
  const header = req.headers['x-space'];
  return typeof header === 'string' ? header : undefined;
}

// The current space of the request, refused unless the caller belongs to it
// (or a door let them look around).
export function requireSpace(context: Context, req: IncomingMessage, caller: Caller): Access {
  const slug = requestedSlug(req);
  if (slug === undefined) return fail(400, 'space');
  return spaceAccess(context.db, caller.user.id, slug, context.now()) ?? fail(403, 'space');
}

// Starts a new session for `userId`, ending the one the request came with so
// a session token never changes hands between people.
export function signIn(context: Context, req: IncomingMessage, res: ServerResponse, userId: number): void {
  const previous = sessionOf(context, req);
  if (previous) deleteSession(context.db, previous.tokenHash);
  res.setHeader('Set-Cookie', sessionCookie(createSession(context.db, userId, context.now())));
}

export function signOut(context: Context, req: IncomingMessage, res: ServerResponse): void {
  const session = sessionOf(context, req);
  if (session) deleteSession(context.db, session.tokenHash);
  res.setHeader('Set-Cookie', clearedSessionCookie());
}
