// A token bucket: `capacity` tokens, refilled continuously at `perMs` tokens
// per millisecond; each take needs one whole token.
export class TokenBucket {
  private tokens: number;
  private at: number | undefined;

  constructor(
    private readonly capacity: number,
    private readonly perMs: number,
  ) {
    this.tokens = capacity;
  }

  take(now: number): boolean {
    if (this.at !== undefined) this.tokens = Math.min(this.capacity, this.tokens + Math.max(0, now - this.at) * this.perMs);
    this.at = now;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }
}
