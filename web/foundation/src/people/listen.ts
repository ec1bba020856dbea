// People's page listeners: the nearby message follows the page's
// visibility and the nearby preferences; input lifts an automatic "away",
// and 15-s checks set it; a half-second check keeps who is near.
import { onPageEvent } from '../events/pageEvents';
import type { ListenContext } from '../session/context';
import { AWAY_CHECK_MS, shouldGoAway } from './autoAway';
import { NEAR_CHECK_MS, peopleNear, sameList } from './proximity';
import { peopleSenders } from './senders';

export function listenForPeople(ctx: ListenContext): void {
  const { page, store, state } = ctx;
  ctx.on(page.doc, 'visibilitychange', () => {
    peopleSenders.syncNearby(ctx);
  });
  const input = () => {
    state.lastInput = ctx.now();
    if (state.autoAway && store.get().status === 'away') peopleSenders.setStatus(ctx, 'available');
  };
  for (const type of ['keydown', 'pointerdown', 'pointermove']) ctx.on(page.win, type, input);
  ctx.cleanup(
    onPageEvent('zarn:nearby-preferences', () => {
      peopleSenders.syncNearby(ctx);
    }),
  );
  const away = setInterval(() => {
    if (shouldGoAway(store.get(), ctx.now() - state.lastInput)) {
      peopleSenders.setStatus(ctx, 'away');
      state.autoAway = true;
    }
  }, AWAY_CHECK_MS);
  // Positions as last received from the service (moved on along each
  // walker's direction), so the check holds whether or not anything is drawn.
  const near = setInterval(() => {
    const world = ctx.world;
    const map = world?.world;
    if (!world || !map) return;
    const me = world.position();
    const storey = map.storeyOfY(me[1]);
    const before = store.get().near;
    const now = peopleNear(before, me, world.audioPositions(true), (y) => map.storeyOfY(y) === storey);
    if (!sameList(before, now)) store.patch({ near: now });
  }, NEAR_CHECK_MS);
  ctx.cleanup(() => {
    clearInterval(away);
    clearInterval(near);
  });
}
