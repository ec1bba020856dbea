// Links that provider data may turn into: only to the providers' own web
// addresses, so that a record from the service cannot send the user
// anywhere else.
export const SPOTIFY_WEB_PLAYER = 'https://open.spotify.com';
const GITHUB_HOSTS: ReadonlySet<string> = new Set(['github.com', 'www.github.com']);

// An https address on GitHub's web host without user name, password or port.
export function isGitHubAddress(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  return url.protocol === 'https:' && GITHUB_HOSTS.has(url.hostname) && url.port === '' && url.username === '' && url.password === '';
}

// The track on Spotify's web player; Spotify ids are base-62.
export function spotifyTrackAddress(id: string): string | null {
  return /^[A-Za-z0-9]{1,64}$/u.test(id) ? `${SPOTIFY_WEB_PLAYER}/track/${id}` : null;
}
