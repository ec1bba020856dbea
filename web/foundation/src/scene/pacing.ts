// When the scene draws: every frame something changed, else once 250 ms
// have passed, so an idle office renders four times a second while the
// ticker keeps its rate for movement. And the statistics of the last second.

export const IDLE_RENDER_MS = 250;
export const STATS_PERIOD_MS = 1000;

export class RenderPacer {
  private lastRender = -Infinity;

  /** Whether to render now; `changed`: anything visible changed this frame. */
  decide(now: number, changed: boolean): boolean {
    if (changed || now - this.lastRender >= IDLE_RENDER_MS) {
      this.lastRender = now;
      return true;
    }
    return false;
  }
}

export interface SceneStatistics {
  fps: number;
  /** Mean time in the frame function, ms, two decimals. */
  frameMs: number;
  /** World updates per second. */
  worldMsgs: number;
  entities: number;
  /** Entities drawn this frame. */
  visible: number;
  /** Entities culled this frame. */
  culled: number;
  /** Renders per second. */
  renders: number;
  /** Draw calls of the last render. */
  drawCalls: number;
  profile: string;
  /** Why the profile differs from the configured one ('' when it does not). */
  reason: string;
  /** Frames so far. */
  frames: number;
}

export function emptyStatistics(): SceneStatistics {
  return {
    fps: 0,
    frameMs: 0,
    worldMsgs: 0,
    entities: 0,
    visible: 0,
    culled: 0,
    renders: 0,
    drawCalls: 0,
    profile: 'quality',
    reason: '',
    frames: 0,
  };
}

/** Counts frames, frame time, renders and world messages; publishes once a second. */
export class StatsCounter {
  readonly stats: SceneStatistics = emptyStatistics();
  private periodStart: number | null = null;
  private frames = 0;
  private frameTime = 0;
  private renders = 0;
  private worldMsgs = 0;

  frame(now: number, spentMs: number, rendered: boolean): void {
    if (this.periodStart === null) this.periodStart = now;
    this.frames += 1;
    this.stats.frames += 1;
    this.frameTime += spentMs;
    if (rendered) this.renders += 1;
    const span = now - this.periodStart;
    if (span >= STATS_PERIOD_MS) {
      const perSecond = 1000 / span;
      this.stats.fps = Math.round(this.frames * perSecond * 10) / 10;
      this.stats.renders = Math.round(this.renders * perSecond * 10) / 10;
      this.stats.worldMsgs = Math.round(this.worldMsgs * perSecond * 10) / 10;
      this.stats.frameMs = Math.round((this.frameTime / this.frames) * 100) / 100;
      this.periodStart = now;
      this.frames = 0;
      this.frameTime = 0;
      this.renders = 0;
      this.worldMsgs = 0;
    }
  }

  worldMessage(): void {
    this.worldMsgs += 1;
  }
}
