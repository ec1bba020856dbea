// What people reload from the service: the member directory (not for
// guests, at most every 30 s unless forced) and the friends.
import type { SessionContext } from '../session/context';
import { records } from '../session/read';

export const DIRECTORY_EVERY_MS = 30_000;

export function loadDirectory(ctx: SessionContext, force: boolean): void {
  const state = ctx.store.get();
  if (state.role === 'guest' || state.kind === 'guest') return;
  const now = ctx.now();
  if (!force && now - ctx.state.directoryAt < DIRECTORY_EVERY_MS) return;
  ctx.state.directoryAt = now;
  ctx.load('/api/members', (body) => {
    const members = body['members'];
    if (Array.isArray(members)) ctx.store.patch({ directory: records(members) });
  });
}

export function loadFriends(ctx: SessionContext): void {
  ctx.load('/api/friends', (body) => {
    const friends = body['friends'];
    if (Array.isArray(friends)) ctx.store.patch({ friends: records(friends) });
  });
}
