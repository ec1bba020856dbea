// How far around the member the service should report people ("view").

export const INTEREST_CELL = 128;
export const MAX_INTEREST = 8;

/** Interest radius in 128-pixel cells for a screen of w × h pixels at world scale `scale`. */
export function interestRadius(w: number, h: number, scale: number): number {
  const s = scale > 0 ? scale : 1;
  const n = Math.ceil(Math.max(w, h, 0) / 2 / s / INTEREST_CELL) + 1;
  return Math.min(MAX_INTEREST, Math.max(1, n));
}

/** Reports the radius when it changes; `reset` makes the next report go out regardless. */
export class InterestReport {
  private last: number | null = null;

  constructor(private readonly send: (n: number) => void) {}

  update(w: number, h: number, scale: number): void {
    const n = interestRadius(w, h, scale);
    if (n === this.last) return;
    this.last = n;
    this.send(n);
  }

  reset(): void {
    this.last = null;
  }
}
