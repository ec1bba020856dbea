// The scheduled automatic media retry of a session: cancelled by a manual
// retry, by any conversation join (which is the recovery) and by leaving.
import type { SessionState } from '../session/context';

export function cancelMediaRetry(state: SessionState): void {
  if (state.mediaRetryTimer !== undefined) clearTimeout(state.mediaRetryTimer);
  state.mediaRetryTimer = undefined;
}
