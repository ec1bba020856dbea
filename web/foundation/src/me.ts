// GET /api/me: who the service says the user is.
import { isPlainObject } from './store/storage';
import type { DemoInfo, SpaceRef, UserKind } from './store/types';

export interface MeAnswer {
  readonly authenticated: boolean;
  // "" when not signed in; "legacy" for an authenticated user without a kind.
  readonly kind: UserKind;
  readonly id: number;
  readonly email: string;
  readonly locale: string;
  readonly space: SpaceRef | null;
  readonly denied: boolean;
  readonly experience: boolean;
  readonly canCreate: boolean;
  readonly dev: boolean;
  readonly demo: DemoInfo | null;
}

function spaceOf(value: unknown): SpaceRef | null {
  if (!isPlainObject(value) || typeof value['slug'] !== 'string' || value['slug'] === '') return null;
  return { slug: value['slug'], name: typeof value['name'] === 'string' ? value['name'] : '' };
}

function demoOf(value: unknown): DemoInfo | null {
  if (!isPlainObject(value)) return null;
  const demo: { nextReset?: number; resetHours?: number } = {};
  if (typeof value['nextReset'] === 'number') demo.nextReset = value['nextReset'];
  if (typeof value['resetHours'] === 'number') demo.resetHours = value['resetHours'];
  return demo;
}

// Reads the fields the page uses; anything that does not say clearly that the
// user is signed in counts as signed out. Returns null for a body that is not
// a JSON object with a boolean `authenticated`.
export function parseMe(body: unknown): MeAnswer | null {
  if (!isPlainObject(body) || typeof body['authenticated'] !== 'boolean') return null;
  const authenticated = body['authenticated'];
  const kind = body['kind'];
  const id = body['id'];
  return {
    authenticated,
    kind: !authenticated ? '' : kind === 'account' || kind === 'guest' ? kind : 'legacy',
    id: typeof id === 'number' && Number.isSafeInteger(id) && id > 0 ? id : 0,
    email: typeof body['email'] === 'string' ? body['email'] : '',
    locale: typeof body['locale'] === 'string' ? body['locale'] : '',
    space: spaceOf(body['space']),
    denied: body['denied'] === true,
    experience: body['experience'] === true,
    canCreate: body['canCreate'] === true,
    dev: body['dev'] === true,
    demo: demoOf(body['demo']),
  };
}

export async function readMe(origin: string, signal?: AbortSignal): Promise<MeAnswer> {
  const response = await fetch(`${origin}/api/me`, {
    method: 'GET',
    credentials: 'same-origin',
    cache: 'no-store',
    headers: { Accept: 'application/json' },
    ...(signal ? { signal } : {}),
  });
  if (!response.ok) throw new Error(`GET /api/me: status ${response.status}`);
  const me = parseMe(await response.json());
  if (!me) throw new Error('GET /api/me: not a JSON object with "authenticated"');
  return me;
}
