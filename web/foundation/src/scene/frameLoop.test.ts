import { testWorld } from '@zarn/world/testing/world';
import { describe, expect, it } from 'vitest';
import { FrameLoop, type FrameTick, type LoopScheduler } from './frameLoop';

// A clock the test moves by hand: animation frames come every `framePeriod`
// ms while `framesOn`, the fallback timer fires at its own interval.
class FakeScheduler implements LoopScheduler {
  time = 0;
  framesOn = true;
  private frames = new Map<number, () => void>();
  private nextFrame = 1;
  private intervals: { fn: () => void; ms: number; next: number }[] = [];

  constructor(private readonly framePeriod = 1000 / 60) {}

  now = (): number => this.time;
  requestFrame = (callback: () => void): number => {
    const handle = this.nextFrame++;
    this.frames.set(handle, callback);
    return handle;
  };
  cancelFrame = (handle: number): void => {
    this.frames.delete(handle);
  };
  setInterval = (fn: () => void, ms: number): unknown => {
    const entry = { fn, ms, next: this.time + ms };
    this.intervals.push(entry);
    return entry;
  };
  clearInterval = (handle: unknown): void => {
    this.intervals = this.intervals.filter((i) => i !== handle);
  };

  /** Runs the clock to `until` ms, in 1 ms steps. */
  run(until: number): void {
    let nextFrameAt = Math.ceil(this.time / this.framePeriod) * this.framePeriod;
    for (; this.time <= until; this.time += 1) {
      if (this.framesOn && this.time >= nextFrameAt) {
        nextFrameAt += this.framePeriod;
        const due = [...this.frames.values()];
        this.frames.clear();
        for (const fn of due) fn();
      }
      for (const i of this.intervals) {
        if (this.time >= i.next) {
          i.next += i.ms;
          i.fn();
        }
      }
    }
  }
}

function recorder(drawThrows = false) {
  const steps: number[] = [];
  const draws: number[] = [];
  const failures: unknown[] = [];
  const tick: FrameTick = {
    step: (now) => steps.push(now),
    draw: (now) => {
      draws.push(now);
      if (drawThrows) throw new Error('lost context');
    },
    drawFailed: (error) => failures.push(error),
  };
  return { tick, steps, draws, failures };
}

describe('FrameLoop', () => {
  it.each([
    // fps cap, display rate, ticks expected over one second (± 2)
    [60, 60, 60],
    [45, 60, 45],
    [30, 60, 30],
    [30, 144, 30],
  ])('caps at %i fps on a %i Hz display', (fps, hz, expected) => {
    const clock = new FakeScheduler(1000 / hz);
    const r = recorder();
    const loop = new FrameLoop(clock, r.tick, fps);
    loop.start();
    clock.run(1000);
    // The cap holds for drawing too; 45 on a 60 Hz display alternates 1 and 2 frames.
    expect(Math.abs(r.steps.length - expected)).toBeLessThanOrEqual(expected === 45 ? 16 : 2);
    expect(r.draws.length).toBe(r.steps.length);
  });

  it('keeps stepping from the timer when animation frames stop, without drawing', () => {
    const clock = new FakeScheduler();
    const r = recorder();
    const loop = new FrameLoop(clock, r.tick, 60);
    loop.start();
    clock.run(500);
    const drawsBefore = r.draws.length;
    const stepsBefore = r.steps.length;
    clock.framesOn = false;
    clock.run(3000);
    expect(r.draws.length).toBe(drawsBefore);
    // The 50 ms timer keeps ticking once the frames have been silent for 120 ms.
    expect(r.steps.length - stepsBefore).toBeGreaterThan(40);
    clock.framesOn = true;
    clock.run(3500);
    expect(r.draws.length).toBeGreaterThan(drawsBefore + 20);
  });

  it('keeps stepping when drawing throws', () => {
    const clock = new FakeScheduler();
    const r = recorder(true);
    new FrameLoop(clock, r.tick, 60).start();
    clock.run(1000);
    expect(r.steps.length).toBeGreaterThan(55);
    expect(r.failures.length).toBe(r.draws.length);
  });

  it('stops ticking when stopped', () => {
    const clock = new FakeScheduler();
    const r = recorder();
    const loop = new FrameLoop(clock, r.tick, 60);
    loop.start();
    clock.run(200);
    loop.stop();
    const count = r.steps.length;
    clock.framesOn = false;
    clock.run(2000);
    expect(r.steps.length).toBe(count);
    expect(loop.running).toBe(false);
  });

  it('drives the office world so that a held key keeps walking and repeating its direction', () => {
    const clock = new FakeScheduler();
    const { world, sent } = testWorld(clock.now);
    world.hello({
      t: 'hello',
      you: 1,
      role: 'member',
      status: 'available',
      office: 'Office',
      map: { w: 200, h: 10, walls: Array.from({ length: 10 }, () => '.'.repeat(200)), props: [], areas: [], spawn: { x: 0, y: 0 } },
      chat: [],
      roster: [{ id: 1, n: 'Me', s: 'available' }],
      cfg: { x: 40, y: 40, speed: 72 },
    });
    const loop = new FrameLoop(
      clock,
      {
        step: (now) => {
          world.frame(now);
        },
      },
      60,
    );
    loop.start();
    clock.run(100);
    world.press('key:ArrowRight', 'right');
    clock.run(4100);
    // 72 px/s for 4 s, from x = 40.
    expect(world.position()[0]).toBeGreaterThan(40 + 72 * 3.5);
    // The direction is repeated every 400 ms while held, not only sent once.
    expect(sent.filter((m) => m.x === 1).length).toBeGreaterThanOrEqual(9);
    // In the background the timer keeps the walk going.
    clock.framesOn = false;
    const before = world.position()[0];
    clock.run(6100);
    expect(world.position()[0]).toBeGreaterThan(before + 72 * 1.5);
  });
});
