// "ready" after a greeting: once the renderer has baked the map and the
// characters of the roster are prepared (at most 2500 ms), the office is
// marked ready and the service starts streaming. Each "hello" arms this
// once; later map installs do not send "ready" again.

export const CHARACTERS_WAIT_MS = 2500;

export class ReadyGate {
  private armed = false;
  // Moves on with every greeting and at stop, so a wait that a newer
  // greeting overtook never reports.
  private turn = 0;

  arm(): void {
    this.turn += 1;
    this.armed = true;
  }

  cancel(): void {
    this.turn += 1;
    this.armed = false;
  }

  get isArmed(): boolean {
    return this.armed;
  }

  // A map install finished. On the first ready install after a greeting,
  // waits for `prepare` (or the time limit) and then calls `done`.
  baked(ready: boolean, prepare: () => Promise<void>, done: () => void): void {
    if (!this.armed || !ready) return;
    this.armed = false;
    const turn = this.turn;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const limit = new Promise<void>((resolve) => {
      timer = setTimeout(resolve, CHARACTERS_WAIT_MS);
    });
    let prepared: Promise<void>;
    try {
      prepared = prepare().catch(() => undefined);
    } catch {
      prepared = Promise.resolve();
    }
    void Promise.race([prepared, limit]).then(() => {
      clearTimeout(timer);
      if (turn === this.turn) done();
    });
  }
}
