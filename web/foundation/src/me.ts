// Who the service says the user is (GET /api/me), reduced to what the boot
// screen needs.

export type UserKind = 'account' | 'guest' | 'legacy';

export type MeState =
  | { readonly status: 'signed-out' }
  | { readonly status: 'signed-in'; readonly id: number; readonly kind: UserKind }
  | { readonly status: 'unavailable'; readonly reason: string };

// Reads a /api/me body. Anything that does not say clearly whether the user
// is signed in counts as unavailable rather than guessing.
export function parseMe(body: unknown): MeState {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) {
    return { status: 'unavailable', reason: 'answer is not a JSON object' };
  }
  const record = body as Record<string, unknown>;
  const authenticated = record['authenticated'];
  if (typeof authenticated !== 'boolean') {
    return { status: 'unavailable', reason: '"authenticated" is not a boolean' };
  }
  if (!authenticated) return { status: 'signed-out' };
  const id = record['id'];
  if (typeof id !== 'number' || !Number.isSafeInteger(id) || id <= 0) {
    return { status: 'unavailable', reason: '"id" is not a positive integer' };
  }
  const kind = record['kind'];
  // An authenticated user without a known kind is an old-style account.
  const userKind: UserKind = kind === 'account' || kind === 'guest' ? kind : 'legacy';
  return { status: 'signed-in', id, kind: userKind };
}

export type Fetch = (input: string, init: RequestInit) => Promise<Response>;

// The URL comes from the page origin: inside the desktop host the module's
// own URL is the host's asset scheme, not the service.
export async function readMe(fetchFn: Fetch, origin: string, signal?: AbortSignal): Promise<MeState> {
  const url = new URL('/api/me', origin).href;
  let response: Response;
  try {
    response = await fetchFn(url, {
      method: 'GET',
      credentials: 'same-origin',
      cache: 'no-store',
      headers: { Accept: 'application/json' },
      ...(signal ? { signal } : {}),
    });
  } catch (error) {
    return { status: 'unavailable', reason: `request failed: ${String(error)}` };
  }
  if (!response.ok) return { status: 'unavailable', reason: `status ${response.status}` };
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    return { status: 'unavailable', reason: 'answer is not JSON' };
  }
  return parseMe(body);
}
