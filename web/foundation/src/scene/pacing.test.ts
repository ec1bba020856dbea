import { describe, expect, it } from 'vitest';
import { RenderPacer, StatsCounter } from './pacing';
import { ProfileAdapter, configuredProfile, type AdaptSample } from './profiles';

describe('render pacing', () => {
  it.each([
    // fps, changed every n-th frame (0 never), renders per second
    [60, 0, 4],
    [30, 0, 4],
    [45, 0, 4],
    [60, 1, 60],
    [60, 20, 6],
  ])('at %i fps with a change every %i frames renders about %i times a second, and reports it', (fps, every, expected) => {
    const pacer = new RenderPacer();
    const counter = new StatsCounter();
    const period = 1000 / fps;
    for (let i = 0; i <= fps * 3; i++) {
      const now = i * period;
      const rendered = pacer.decide(now, every > 0 && i % every === 0);
      counter.frame(now, 1, rendered);
    }
    expect(Math.abs(counter.stats.renders - expected)).toBeLessThanOrEqual(1.5);
    expect(Math.abs(counter.stats.fps - fps)).toBeLessThanOrEqual(1.5);
    expect(counter.stats.frameMs).toBe(1);
  });
});

describe('profiles', () => {
  it.each([
    [{ eco: false }, 'quality'],
    [{ eco: true }, 'economy'],
    [{ eco: true, performanceProfile: 'balance' }, 'balance'],
    [{ eco: false, performanceProfile: 'turbo' }, 'quality'],
  ])('%j is %s', (settings, profile) => {
    expect(configuredProfile(settings)).toBe(profile);
  });

  const sample = (fps: number, extra: Partial<AdaptSample> = {}): AdaptSample => ({
    configured: 'quality',
    enabled: true,
    onBattery: false,
    fps,
    frameMs: 2,
    devicePixelRatio: 2,
    ...extra,
  });

  it('falls to economy after 12 slow samples, and back after 90 fast ones', () => {
    const adapter = new ProfileAdapter();
    const seen: string[] = [];
    for (let i = 0; i < 11; i++) seen.push(adapter.sample(sample(30)).reason);
    expect(seen.every((r) => r === '')).toBe(true);
    expect(adapter.sample(sample(30))).toEqual({ profile: 'economy', reason: 'load' });
    for (let i = 0; i < 89; i++) expect(adapter.sample(sample(30)).reason).toBe('load');
    expect(adapter.sample(sample(30))).toEqual({ profile: 'quality', reason: '' });
  });

  it('stays loaded while a frame would not fit the configured budget, and on battery is economy', () => {
    const adapter = new ProfileAdapter();
    for (let i = 0; i < 12; i++) adapter.sample(sample(20));
    // 8 ms at density 1 is 32 ms at density 2: over 60% of 16.7 ms.
    for (let i = 0; i < 120; i++) expect(adapter.sample(sample(30, { frameMs: 8 })).reason).toBe('load');
    expect(adapter.sample(sample(0)).reason).toBe('');
    expect(adapter.sample(sample(60, { onBattery: true }))).toEqual({ profile: 'economy', reason: 'battery' });
  });
});
