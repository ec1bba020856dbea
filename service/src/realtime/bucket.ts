// A token bucket on the service's clock: `capacity` tokens, refilled at
// `perSecond`. Used for the per-socket frame limit and the per-feature
// limits (chat, knocks, waves).
export class TokenBucket {
  private tokens: number;
  private at: number;

  constructor(
    private readonly capacity: number,
    private readonly perSecond: number,
    private readonly now: () => number,
  ) {
    this.tokens = capacity;
    this.at = now();
  }

  take(): boolean {
    const t = this.now();
    // A clock that steps back (tests, wall-clock changes) refills nothing.
    this.tokens = Math.min(this.capacity, this.tokens + (Math.max(0, t - this.at) * this.perSecond) / 1000);
    this.at = t;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }
}
