// Media tokens for the conversation's media room: a retry on demand and
// the automatic retries after the room failed.
import type { SenderContext } from '../session/context';
import { cancelMediaRetry } from './mediaRetry';

export const MEDIA_RETRY_GUARD_MS = 1000;
export const MEDIA_RETRY_BASE_MS = 1000;
export const MEDIA_RETRY_MAX_MS = 5000;

// A fresh media token. A manual retry within a second of the previous one
// counts only when the call had failed and no recovery is on its way; an
// automatic one not while a recovery is pending.
function retryMedia(ctx: SenderContext, manual = true): boolean {
  const { state } = ctx;
  const now = ctx.now();
  if (now - state.lastMediaRetry < MEDIA_RETRY_GUARD_MS) {
    const failed = ctx.store.get().conv?.['state'] === 'failed';
    if (manual ? !failed || state.mediaRecoveryPending : state.mediaRecoveryPending) return false;
  }
  if (manual) {
    cancelMediaRetry(state);
    state.mediaRetryAttempt = 0;
  }
  state.lastMediaRetry = now;
  state.mediaRecoveryPending = true;
  ctx.diagnostics.record('media_retry', { attempt: state.mediaRetryAttempt });
  return ctx.send({ t: 'tok' });
}

export const conversationsSenders = {
  retryMedia,
  // The media room of the conversation failed or lost its connection for
  // good: retry after min(5000, 1000 × 2^n) ms while the conversation lasts.
  scheduleMediaRetry: (ctx: SenderContext): void => {
    const { state } = ctx;
    if (state.mediaRetryTimer !== undefined) return;
    const current = ctx.stillCurrent();
    const delay = Math.min(MEDIA_RETRY_MAX_MS, MEDIA_RETRY_BASE_MS * 2 ** state.mediaRetryAttempt);
    state.mediaRetryAttempt += 1;
    state.mediaRetryTimer = setTimeout(() => {
      state.mediaRetryTimer = undefined;
      if (current() && ctx.store.get().conv !== null) retryMedia(ctx, false);
    }, delay);
  },
};
