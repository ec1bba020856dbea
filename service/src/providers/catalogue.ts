// The personal accounts people can connect, and the settings each keeps.
import type { ProviderId, ProviderSettingKey } from '@zarn/contract';

export const PROVIDER_IDS: readonly ProviderId[] = ['google', 'spotify', 'github'];

export interface ProviderInfo {
  // As the consent page names the provider and what Zarn asks of it.
  readonly title: string;
  readonly asks: string;
  readonly settings: Readonly<Partial<Record<ProviderSettingKey, boolean>>>;
}

export const PROVIDERS: Readonly<Record<ProviderId, ProviderInfo>> = {
  google: { title: 'Google Calendar', asks: 'see the events of your calendar', settings: { before: true, start: true, sound: true } },
  // Sharing what one listens to or works on is opt-in.
  spotify: { title: 'Spotify', asks: 'see the track you are listening to', settings: { share: false } },
  github: { title: 'GitHub', asks: 'see your open pull requests', settings: { share: false } },
};

export const isProvider = (value: string | undefined): value is ProviderId =>
  (PROVIDER_IDS as readonly (string | undefined)[]).includes(value);

// How long a consent page waits for an answer, and how long the simulated
// provider's grant lasts before the user has to connect again.
export const FLOW_TTL_MS = 10 * 60_000;
export const GRANT_TTL_MS = 30 * 24 * 3600 * 1000;
