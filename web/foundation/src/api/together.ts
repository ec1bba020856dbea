// Events, polls, room media and the music queue: small POST calls after
// which the room state is loaded again. A failure only says so; nothing is
// retried except the room state load itself.
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';
import { apiUrl, timeoutSignal } from './request';

export const TOGETHER_TIMEOUT_MS = 10_000;
export const TOGETHER_RETRY_MS = 1_500;

// GET /api/together into the store's `together`. Only the newest load
// applies; an answer that is not OK is tried once more after 1500 ms.
export class TogetherState {
  private generation = 0;
  private retry: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly store: AppStore) {}

  load = async (): Promise<boolean> => {
    const generation = ++this.generation;
    if (this.retry !== undefined) clearTimeout(this.retry);
    this.retry = undefined;
    const ok = await this.fetchOnce(generation);
    if (!ok && generation === this.generation) {
      this.retry = setTimeout(() => {
        this.retry = undefined;
        if (generation === this.generation) void this.fetchOnce(generation);
      }, TOGETHER_RETRY_MS);
    }
    return ok;
  };

  stop(): void {
    this.generation += 1;
    if (this.retry !== undefined) clearTimeout(this.retry);
    this.retry = undefined;
  }

  private async fetchOnce(generation: number): Promise<boolean> {
    const limited = timeoutSignal(TOGETHER_TIMEOUT_MS);
    try {
      const response = await fetch(apiUrl('/api/together'), { credentials: 'same-origin', cache: 'no-store', signal: limited.signal });
      if (!response.ok) return false;
      const body: unknown = await response.json();
      if (!isPlainObject(body)) return false;
      if (generation === this.generation) this.store.patch({ together: body });
      return true;
    } catch {
      return false;
    } finally {
      limited.cancel();
    }
  }
}

export interface TogetherCall {
  readonly store: AppStore;
  readonly reload: () => Promise<unknown>;
  // Cancelling an event is a DELETE; everything else posts.
  readonly method?: 'POST' | 'DELETE';
}

// POST JSON; success reloads the room state, a failure or network error
// shows "That did not work. Try again.".
export async function togetherRequest(url: string, body: unknown, { store, reload, method = 'POST' }: TogetherCall): Promise<boolean> {
  let ok = false;
  try {
    const init: RequestInit = { method, credentials: 'same-origin', cache: 'no-store', headers: { Accept: 'application/json' } };
    if (method === 'POST') {
      init.headers = { Accept: 'application/json', 'Content-Type': 'application/json' };
      init.body = JSON.stringify(body ?? {});
    }
    const response = await fetch(apiUrl(url), init);
    ok = response.ok;
  } catch {
    ok = false;
  }
  if (!ok) {
    store.toast(translate('together.failed'));
    return false;
  }
  await reload();
  return true;
}
