// Nearby-listening preferences of this member in this space, as stored,
// and the "nearby" message that tells the service about them.
import type { NearbyMessage } from '@zarn/contract';
import { isPlainObject, localKeyFor, readJson } from '../store/storage';
import type { NearbyPrefs } from '../store/types';

// A stored mode other than "all" or "team" reads as "none"; only the boolean
// true turns a flag on.
export function nearbyPrefsOf(value: unknown): NearbyPrefs {
  const record = isPlainObject(value) ? value : {};
  const mode = record['mode'];
  return {
    mode: mode === 'all' || mode === 'team' ? mode : 'none',
    listen: record['listen'] === true,
    share: record['share'] === true,
  };
}

export function loadNearbyPrefs(ownId: number, slug: string): NearbyPrefs {
  return nearbyPrefsOf(readJson(localKeyFor.nearby(ownId, slug)));
}

export function nearbyMessage(prefs: NearbyPrefs, background: boolean): NearbyMessage {
  return { t: 'nearby', nearby: { mode: prefs.mode, listen: prefs.listen, share: prefs.share, background } };
}
