// Performance profiles: frame cap and resolution cap, which one is
// configured, and the adaptation that falls back to economy on battery or
// under sustained load.

export type Profile = 'quality' | 'balance' | 'economy';

export const PROFILES: Readonly<Record<Profile, { readonly fps: number; readonly dpr: number }>> = {
  quality: { fps: 60, dpr: 2 },
  balance: { fps: 45, dpr: 1.5 },
  economy: { fps: 30, dpr: 1 },
};

export function configuredProfile(settings: { readonly performanceProfile?: string; readonly eco: boolean }): Profile {
  const p = settings.performanceProfile;
  if (p === 'quality' || p === 'balance' || p === 'economy') return p;
  return settings.eco ? 'economy' : 'quality';
}

export const resolutionFor = (profile: Profile, devicePixelRatio: number): number => Math.min(devicePixelRatio, PROFILES[profile].dpr);

export type AdaptReason = '' | 'battery' | 'load';

export interface AdaptSample {
  readonly configured: Profile;
  readonly enabled: boolean;
  readonly onBattery: boolean;
  /** The measured frame rate; 0 before one is measured. */
  readonly fps: number;
  readonly frameMs: number;
  readonly devicePixelRatio: number;
}

/** Sampled every 500 ms while the office is ready and visible. */
export class ProfileAdapter {
  private loaded = false;
  private slow = 0;
  private fast = 0;

  sample(s: AdaptSample): { profile: Profile; reason: AdaptReason } {
    if (!s.enabled || s.fps <= 0) {
      this.loaded = false;
      this.slow = 0;
      this.fast = 0;
      return { profile: s.configured, reason: '' };
    }
    const current = this.effective(s);
    const target = PROFILES[current.profile].fps;
    if (s.fps < 0.7 * target) this.slow += 1;
    else this.slow = 0;
    if (this.loaded) {
      // The economy resolution makes frames cheaper by the square of the
      // density change; judge whether the configured profile would fit.
      const ratio = resolutionFor(s.configured, s.devicePixelRatio) / resolutionFor('economy', s.devicePixelRatio);
      const budget = 1000 / PROFILES[s.configured].fps;
      if (s.fps >= 0.94 * target && s.frameMs * ratio * ratio <= 0.6 * budget) this.fast += 1;
      else this.fast = 0;
    }
    if (!this.loaded && this.slow >= 12) {
      this.loaded = true;
      this.slow = 0;
      this.fast = 0;
    } else if (this.loaded && this.fast >= 90) {
      this.loaded = false;
      this.fast = 0;
    }
    return this.effective(s);
  }

  private effective(s: AdaptSample): { profile: Profile; reason: AdaptReason } {
    if (s.onBattery) return { profile: 'economy', reason: 'battery' };
    if (this.loaded) return { profile: 'economy', reason: 'load' };
    return { profile: s.configured, reason: '' };
  }
}
