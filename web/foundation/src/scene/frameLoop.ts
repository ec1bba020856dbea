// The office's frame loop: one tick per display frame, capped at the
// profile's rate. Movement is a tick of its own and drawing follows it, so a
// page whose animation frames stop coming (a background tab throttles them)
// or whose renderer failed still walks: a timer takes over whenever the
// animation frames fall silent.

export interface LoopScheduler {
  now(): number;
  requestFrame(callback: () => void): number;
  cancelFrame(handle: number): void;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

/** The timer checks this often whether animation frames still come. */
export const FALLBACK_CHECK_MS = 50;
/** Without an animation frame for this long, the timer ticks instead. */
export const FALLBACK_AFTER_MS = 120;
// Display frames arrive with jitter: a tick is due slightly before the cap's
// exact period, else a 60 Hz display under a 60 fps cap would skip every
// other frame.
const CAP_TOLERANCE_MS = 2;

export interface FrameTick {
  /** Movement and the world's per-frame step: runs on every tick. */
  step(now: number, elapsedMs: number): void;
  /** Drawing: only from animation frames; a failure here never stops `step`. */
  draw?(now: number, elapsedMs: number): void;
  /** A draw that threw. */
  drawFailed?(error: unknown): void;
}

export class FrameLoop {
  private frameHandle: number | null = null;
  private timer: unknown = null;
  private lastTick: number | null = null;
  private lastAnimationFrame = -Infinity;
  private periodMs: number;

  constructor(
    private readonly scheduler: LoopScheduler,
    private readonly tick: FrameTick,
    fps: number,
  ) {
    this.periodMs = 1000 / fps;
  }

  get running(): boolean {
    return this.timer !== null;
  }

  setFps(fps: number): void {
    this.periodMs = 1000 / Math.max(1, fps);
  }

  start(): void {
    if (this.timer !== null) return;
    this.lastTick = null;
    this.lastAnimationFrame = this.scheduler.now();
    this.timer = this.scheduler.setInterval(() => {
      this.onTimer();
    }, FALLBACK_CHECK_MS);
    this.requestFrame();
  }

  stop(): void {
    if (this.frameHandle !== null) this.scheduler.cancelFrame(this.frameHandle);
    this.frameHandle = null;
    if (this.timer !== null) this.scheduler.clearInterval(this.timer);
    this.timer = null;
  }

  private requestFrame(): void {
    this.frameHandle = this.scheduler.requestFrame(() => {
      this.frameHandle = null;
      if (this.timer === null) return;
      const now = this.scheduler.now();
      this.lastAnimationFrame = now;
      this.run(now, true);
      this.requestFrame();
    });
  }

  private onTimer(): void {
    const now = this.scheduler.now();
    if (now - this.lastAnimationFrame < FALLBACK_AFTER_MS) return;
    this.run(now, false);
  }

  private run(now: number, animationFrame: boolean): void {
    const elapsed = this.lastTick === null ? 0 : now - this.lastTick;
    if (this.lastTick !== null && elapsed < this.periodMs - CAP_TOLERANCE_MS) return;
    this.lastTick = now;
    this.tick.step(now, elapsed);
    if (!animationFrame || !this.tick.draw) return;
    try {
      this.tick.draw(now, elapsed);
    } catch (error) {
      this.tick.drawFailed?.(error);
    }
  }
}

/** The browser's animation frames and timers. */
export function browserScheduler(win: Window): LoopScheduler {
  return {
    now: () => win.performance.now(),
    requestFrame: (callback) => win.requestAnimationFrame(callback),
    cancelFrame: (handle) => {
      win.cancelAnimationFrame(handle);
    },
    setInterval: (callback, ms) => win.setInterval(callback, ms),
    clearInterval: (handle) => {
      win.clearInterval(handle as number);
    },
  };
}
