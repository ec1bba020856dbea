// What an eviction (close code 4003) means, decided from a fresh GET
// /api/me: another space to go to, the same socket again, or the entry
// screen. A reply that cannot be read counts as {authenticated: true}
// with nothing else.
import { parseMe } from '../me';
import type { SpaceRef } from '../store/types';

export type EvictionOutcome =
  { readonly kind: 'switch'; readonly space: SpaceRef } | { readonly kind: 'reconnect' } | { readonly kind: 'entry' };

export function evictionOutcome(body: unknown): EvictionOutcome {
  const me = parseMe(body) ?? { authenticated: true, denied: false, space: null };
  if (me.authenticated && me.denied && me.space) return { kind: 'switch', space: me.space };
  if (me.authenticated && me.space) return { kind: 'reconnect' };
  return { kind: 'entry' };
}
