// A provider connection in progress. The user allows access on the
// provider's page (in another tab or the system browser) while the page
// polls the service; the pending flow is kept for the tab so that a reload
// carries on where it was.
import { ApiError } from '../api/request';
import type { ProviderId } from '@zarn/contract';
import { isPlainObject, readJson, sessionKeyFor, tryRemoveKey, tryWriteText } from '../store/storage';
import { finishConnection } from './api';

export const POLL_MS = 1_800;

export interface PendingFlow {
  readonly receipt: string;
  readonly authorizeURL: string;
}

export function loadFlow(userId: number, provider: ProviderId): PendingFlow | null {
  const saved = readJson(sessionKeyFor.providerFlow(userId, provider), 'session');
  if (!isPlainObject(saved) || typeof saved['receipt'] !== 'string' || typeof saved['authorizeURL'] !== 'string') return null;
  return { receipt: saved['receipt'], authorizeURL: saved['authorizeURL'] };
}

export function saveFlow(userId: number, provider: ProviderId, flow: PendingFlow): void {
  tryWriteText(sessionKeyFor.providerFlow(userId, provider), JSON.stringify(flow), 'session');
}

export function forgetFlow(userId: number, provider: ProviderId): void {
  tryRemoveKey(sessionKeyFor.providerFlow(userId, provider), 'session');
}

export type PollOutcome =
  | { readonly stage: 'confirm'; readonly label: string }
  | { readonly stage: 'connected' }
  | { readonly stage: 'denied' }
  | { readonly stage: 'failed' };

// Polls finish {receipt, confirm: false} every 1800 ms until the service
// has an answer other than "pending". A network failure is only a missed
// poll; a refused receipt ends the flow.
export class FlowPoller {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private stopped = false;

  constructor(
    private readonly provider: ProviderId,
    private readonly receipt: string,
    private readonly onOutcome: (outcome: PollOutcome) => void,
  ) {}

  start(): void {
    this.schedule();
  }

  stop(): void {
    this.stopped = true;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  private schedule(): void {
    if (this.stopped) return;
    this.timer = setTimeout(() => {
      void this.poll();
    }, POLL_MS);
  }

  private async poll(): Promise<void> {
    let outcome: PollOutcome | null = null;
    try {
      const answer = await finishConnection(this.provider, this.receipt, false);
      if (answer.stage === 'confirm') outcome = { stage: 'confirm', label: answer.label ?? '' };
      else if (answer.stage === 'denied') outcome = { stage: 'denied' };
      else if (answer.stage === 'connected') outcome = { stage: 'connected' };
    } catch (error) {
      if (error instanceof ApiError) outcome = error.status === 404 ? { stage: 'denied' } : { stage: 'failed' };
    }
    if (this.stopped) return;
    if (outcome) {
      this.stopped = true;
      this.onOutcome(outcome);
    } else {
      this.schedule();
    }
  }
}
