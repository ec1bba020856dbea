// Clicks on the map: a click on a person opens their profile a moment later
// (so that a double click can follow them instead), a double click on a
// free spot walks there.

export const PROFILE_DELAY_MS = 260;

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface PointerActions {
  openProfile(id: number): void;
  follow(id: number): void;
  /** Walk to a cell (tile coordinates). */
  goToCell(cx: number, cy: number): void;
}

export class PointerIntent {
  private pending: unknown = null;

  constructor(
    private readonly actions: PointerActions,
    private readonly timers: Timers,
    private readonly meId: () => number,
  ) {}

  /** A click; `person` is the id under the pointer, 0 for none. */
  click(person: number): void {
    this.cancel();
    if (person === 0) return;
    if (person === this.meId()) {
      this.actions.openProfile(person);
      return;
    }
    this.pending = this.timers.setTimeout(() => {
      this.pending = null;
      this.actions.openProfile(person);
    }, PROFILE_DELAY_MS);
  }

  /** A double click at world cell (cx, cy) with `person` under the pointer. */
  doubleClick(person: number, cx: number, cy: number): void {
    this.cancel();
    if (person !== 0) {
      if (person !== this.meId()) this.actions.follow(person);
      return;
    }
    this.actions.goToCell(cx, cy);
  }

  cancel(): void {
    if (this.pending === null) return;
    this.timers.clearTimeout(this.pending);
    this.pending = null;
  }
}
