// A token bucket: `capacity` tokens, refilled continuously at `perSecond`
// on the given clock (milliseconds); each take needs one whole token. The
// service limits frames, chat, knocks and waves with it, the page its
// diagnostics records.
export class TokenBucket {
  private tokens: number;
  // Unset until the first take: a full bucket has nothing to refill, and the
  // clock is not read while its owner is still being built.
  private at: number | undefined;

  constructor(
    private readonly capacity: number,
    private readonly perSecond: number,
    private readonly now: () => number,
  ) {
    this.tokens = capacity;
  }

  take(): boolean {
    const t = this.now();
    // A clock that steps back (tests, wall-clock changes) refills nothing.
    if (this.at !== undefined) this.tokens = Math.min(this.capacity, this.tokens + (Math.max(0, t - this.at) * this.perSecond) / 1000);
    this.at = t;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }
}
