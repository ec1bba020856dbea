// The page's way to the desktop host: Commands go through `postMessage` of
// `window.ipc`, only from the top window and only when the host says it
// accepts them.
export interface HostWindow {
  readonly ipc?: { readonly postMessage?: unknown };
  readonly __ZARN_WINDOWS_CAPABILITIES__?: unknown;
  readonly top: unknown;
}

function hostWindow(): HostWindow {
  return window;
}

export function postToHost(cmd: string, fields: Readonly<Record<string, unknown>> = {}, win: HostWindow = hostWindow()): boolean {
  const post = win.ipc?.postMessage;
  if (typeof post !== 'function' || win.top !== win || win.__ZARN_WINDOWS_CAPABILITIES__ !== 1) return false;
  post.call(win.ipc, JSON.stringify({ ...fields, cmd }));
  return true;
}

export const GOOGLE_ACCOUNTS_HOST = 'accounts.google.com';
export const SPOTIFY_ACCOUNTS_HOST = 'accounts.spotify.com';
export const GITHUB_HOST = 'github.com';

const GITHUB_INSTALL = /^\/apps\/[a-z0-9-]+\/installations\/new$/iu;

// A provider sign-in page the host may open in the system browser: https,
// no user name, password, port or fragment, and one of the known paths.
export function isProviderAuthorizeUrl(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (
    url.protocol !== 'https:' ||
    url.username !== '' ||
    url.password !== '' ||
    url.port !== '' ||
    url.hash !== '' ||
    address.includes('#')
  )
    return false;
  if (url.host === GOOGLE_ACCOUNTS_HOST) return url.pathname === '/o/oauth2/v2/auth';
  if (url.host === SPOTIFY_ACCOUNTS_HOST) return url.pathname === '/authorize';
  if (url.host === GITHUB_HOST) return url.pathname === '/login/oauth/authorize' || GITHUB_INSTALL.test(url.pathname);
  return false;
}

// Hands a provider's sign-in page to the host when it can open it; the
// caller then keeps the page from navigating. False: open it as a link.
export function openProviderInHost(address: string, win?: HostWindow): boolean {
  return isProviderAuthorizeUrl(address) && postToHost('openProvider', { url: address }, win);
}
