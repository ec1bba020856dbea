// What connected providers add to other views: the Spotify track and open
// pull requests on a person's profile card, and the source of a
// pull-request object on the map. Each answer is cached for a while, kept
// fresh while shown, and fetched again when the page comes back online,
// becomes visible, or a provider connection changes.
import { useEffect, useState } from 'react';
import { providerRequest, timeoutSignal } from '../api/request';
import { onPageEvent } from '../events/pageEvents';
import { translate } from '../i18n/locale';
import { isPlainObject } from '../store/storage';
import { isGitHubAddress, spotifyTrackAddress } from './links';

export const PANEL_TIMEOUT_MS = 12_000;
export const PROFILE_REFRESH_MS = 30_000;
export const PROFILE_KEEP_MS = 60_000;
export const PULLS_REFRESH_MS = 60_000;
export const PULLS_KEEP_MS = 300_000;
export const PULL_NOTE_PREFIX = 'zarn.github.pr/';

export interface ProviderTrack {
  readonly id: string;
  readonly name: string;
  readonly artists: readonly { readonly name: string }[];
}

export interface ProviderPull {
  readonly number: number;
  readonly title: string;
  readonly html_url: string;
}

export interface ProviderProfile {
  readonly track: ProviderTrack | null;
  readonly pulls: readonly ProviderPull[];
}

export function profileOf(body: unknown): ProviderProfile | null {
  if (!isPlainObject(body)) return null;
  const rawTrack = body['track'];
  let track: ProviderTrack | null = null;
  if (isPlainObject(rawTrack) && typeof rawTrack['id'] === 'string' && typeof rawTrack['name'] === 'string') {
    const artists = Array.isArray(rawTrack['artists'])
      ? rawTrack['artists'].filter((artist): artist is { name: string } => isPlainObject(artist) && typeof artist['name'] === 'string')
      : [];
    track = { id: rawTrack['id'], name: rawTrack['name'], artists: artists.map((artist) => ({ name: artist.name })) };
  }
  const pulls = Array.isArray(body['pulls'])
    ? body['pulls'].filter(
        (pull): pull is ProviderPull =>
          isPlainObject(pull) &&
          typeof pull['number'] === 'number' &&
          typeof pull['title'] === 'string' &&
          typeof pull['html_url'] === 'string',
      )
    : [];
  return { track, pulls: pulls.map(({ number, title, html_url }) => ({ number, title, html_url })) };
}

// The object id of a note that stands for a pull request, else null.
export function pullRequestObjectId(noteText: string): string | null {
  if (!noteText.startsWith(PULL_NOTE_PREFIX)) return null;
  const id = noteText.slice(PULL_NOTE_PREFIX.length).trim();
  return /^[A-Za-z0-9_-]{1,64}$/u.test(id) ? id : null;
}

interface Cached<T> {
  readonly value: T;
  readonly at: number;
}

export type ResourceState<T> = { readonly value: T | null; readonly failed: boolean };

// One kind of provider answer: where it lives, how it is read and how long
// an answer holds.
export class ProviderResource<T> {
  private readonly cache = new Map<string, Cached<T>>();

  constructor(
    readonly suffix: (key: string) => string,
    readonly parse: (body: unknown) => T | null,
    readonly refreshMs: number,
    readonly keepMs: number,
  ) {}

  cached(key: string, now: number): Cached<T> | null {
    const entry = this.cache.get(key);
    if (!entry) return null;
    if (now - entry.at >= this.keepMs) {
      this.cache.delete(key);
      return null;
    }
    return entry;
  }

  // The cached answer without dropping an old one (for rendering).
  peek(key: string): Cached<T> | null {
    return this.cache.get(key) ?? null;
  }

  async fetch(key: string): Promise<T> {
    const limited = timeoutSignal(PANEL_TIMEOUT_MS);
    try {
      const value = this.parse(await providerRequest(this.suffix(key), 'GET', undefined, limited.signal));
      if (value === null) throw new Error('unreadable answer');
      this.cache.set(key, { value, at: Date.now() });
      return value;
    } finally {
      limited.cancel();
    }
  }

  clear(): void {
    this.cache.clear();
  }
}

export const profileResource = new ProviderResource<ProviderProfile>(
  (id) => `/profile/${encodeURIComponent(id)}`,
  profileOf,
  PROFILE_REFRESH_MS,
  PROFILE_KEEP_MS,
);

export const pullsResource = new ProviderResource<unknown>(
  (id) => `/pulls/${encodeURIComponent(id)}`,
  (body) => (isPlainObject(body) && 'source' in body ? body['source'] : null),
  PULLS_REFRESH_MS,
  PULLS_KEEP_MS,
);

export function useProviderResource<T>(resource: ProviderResource<T>, key: string): ResourceState<T> {
  // An answer belongs to its key: until the first answer for a new key, a
  // cached one stands in.
  const [state, setState] = useState<ResourceState<T> & { readonly key: string }>(() => ({
    key,
    value: resource.cached(key, Date.now())?.value ?? null,
    failed: false,
  }));
  useEffect(() => {
    let generation = 0;
    let live = true;
    const refresh = () => {
      const run = ++generation;
      resource.fetch(key).then(
        (value) => {
          if (live && run === generation) setState({ key, value, failed: false });
        },
        () => {
          if (live && run === generation) setState((was) => ({ key, value: was.key === key ? was.value : null, failed: true }));
        },
      );
    };
    const cached = resource.cached(key, Date.now());
    if (!cached || Date.now() - cached.at >= resource.refreshMs) refresh();
    const timer = setInterval(refresh, resource.refreshMs);
    const onVisible = () => {
      if (document.visibilityState === 'visible') refresh();
    };
    window.addEventListener('online', refresh);
    document.addEventListener('visibilitychange', onVisible);
    const off = onPageEvent('zarn:provider-change', refresh);
    return () => {
      live = false;
      clearInterval(timer);
      window.removeEventListener('online', refresh);
      document.removeEventListener('visibilitychange', onVisible);
      off();
    };
  }, [resource, key]);
  if (state.key === key) return state;
  return { value: resource.peek(key)?.value ?? null, failed: false };
}

// On a profile card: what the person is listening to and their open pull
// requests, as far as they share them.
export function ProfileProviders({ personId }: { readonly personId: number }) {
  const { value } = useProviderResource(profileResource, String(personId));
  if (!value || (value.track === null && value.pulls.length === 0)) return null;
  const { track, pulls } = value;
  const trackAddress = track ? spotifyTrackAddress(track.id) : null;
  const trackText = track
    ? translate('provider.track', { name: track.name, artists: track.artists.map((artist) => artist.name).join(', ') })
    : '';
  return (
    <div className="provider-profile">
      {track && (
        <section aria-labelledby={`listening-${personId}`}>
          <h4 id={`listening-${personId}`}>{translate('provider.listening')}</h4>
          <p>
            {trackAddress ? (
              <a href={trackAddress} target="_blank" rel="noopener noreferrer">
                {trackText}
              </a>
            ) : (
              trackText
            )}
          </p>
        </section>
      )}
      {pulls.length > 0 && (
        <section aria-labelledby={`pulls-${personId}`}>
          <h4 id={`pulls-${personId}`}>{translate('provider.pulls')}</h4>
          <ul>
            {pulls.map((pull) => {
              const text = translate('provider.pull', { number: pull.number, title: pull.title });
              return (
                <li key={`${pull.number}-${pull.html_url}`}>
                  {isGitHubAddress(pull.html_url) ? (
                    <a href={pull.html_url} target="_blank" rel="noopener noreferrer">
                      {text}
                    </a>
                  ) : (
                    text
                  )}
                </li>
              );
            })}
          </ul>
        </section>
      )}
    </div>
  );
}

function SourceBody({ source }: { readonly source: unknown }) {
  if (typeof source === 'string') return <pre className="pull-source">{source}</pre>;
  if (isPlainObject(source) && typeof source['title'] === 'string') {
    const address = typeof source['html_url'] === 'string' && isGitHubAddress(source['html_url']) ? source['html_url'] : null;
    const text =
      typeof source['number'] === 'number'
        ? translate('provider.pull', { number: source['number'], title: source['title'] })
        : source['title'];
    const body = typeof source['body'] === 'string' ? source['body'] : '';
    return (
      <>
        <p>
          {address ? (
            <a href={address} target="_blank" rel="noopener noreferrer">
              {text}
            </a>
          ) : (
            text
          )}
        </p>
        {body !== '' && <pre className="pull-source">{body}</pre>}
      </>
    );
  }
  return <p>{translate('provider.sourceUnavailable')}</p>;
}

// A pull-request object on the map: its source, or why it cannot be shown.
export function PullRequestSource({ objectId }: { readonly objectId: string }) {
  const { value, failed } = useProviderResource(pullsResource, objectId);
  return (
    <section className="pull-request" aria-label={translate('provider.pullSource')} aria-live="polite">
      {failed ? <p>{translate('provider.sourceUnavailable')}</p> : value !== null ? <SourceBody source={value} /> : null}
    </section>
  );
}
