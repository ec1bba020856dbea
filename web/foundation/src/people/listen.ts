// People's page listeners: the nearby message follows the page's
// visibility and the nearby preferences; input lifts an automatic "away",
// and 15-s checks set it.
import { onPageEvent } from '../events/pageEvents';
import type { ListenContext } from '../session/context';
import { AWAY_CHECK_MS, shouldGoAway } from './autoAway';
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
  ctx.cleanup(() => {
    clearInterval(away);
  });
}
