// Doors into other spaces: what happens when the user steps on one
// (`onGate`, on the realtime message "gate") and how the door dialog is
// answered (`passGate`).
import { ApiError, apiRequest } from '../api/request';
import type { GateResult } from '@zarn/contract';
import { sendPageEvent } from '../events/pageEvents';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';
import type { SpaceRouting } from '../spaces/createSpace';

export interface DoorDeps {
  readonly store: AppStore;
  readonly routing: SpaceRouting;
  readonly currentSlug: () => string;
}

function gateResultOf(body: unknown): GateResult | null {
  if (!isPlainObject(body)) return null;
  const { mode, slug, name, from } = body;
  if (typeof mode !== 'string') return null;
  return {
    mode: mode as GateResult['mode'],
    slug: typeof slug === 'string' ? slug : '',
    name: typeof name === 'string' ? name : '',
    from: typeof from === 'string' ? from : '',
  };
}

// The door at index `i` of the current map was stepped on.
export async function onGate(deps: DoorDeps, i: number): Promise<void> {
  const { store, routing } = deps;
  // Held movement keys must not carry the user on through the door.
  sendPageEvent('zarn:pause-input');
  const slug = deps.currentSlug();
  const me = store.get().meId;
  let door: GateResult | null = null;
  try {
    door = gateResultOf(await apiRequest('/api/gate', 'POST', { i }));
  } catch {
    door = null;
  }
  // The user went elsewhere (or became someone else) meanwhile.
  if (deps.currentSlug() !== slug || store.get().meId !== me) return;
  if (!door) {
    store.toast(translate('gate.failed'));
    return;
  }
  const { mode, name } = door;
  switch (mode) {
    case 'go':
      routing.switchSpace(door.slug, name, door.from);
      return;
    case 'guest':
      store.toast(translate('gate.guestIn', { name }));
      routing.switchSpace(door.slug, name, door.from);
      return;
    case 'account':
      store.patch({ authPrompt: { reason: 'needed' } });
      return;
    case 'join':
    case 'choose':
      store.patch({ gate: { slug: door.slug, name, from: door.from, guest: mode === 'choose' } });
      return;
    case 'missing':
      store.toast(translate('gate.missing'));
      return;
    default:
      store.toast(translate('gate.membersOnly', { name }));
  }
}

export type GateAnswer = 'join' | 'guest' | 'stay';

// The door dialog's answer. The join's answer is dropped when the user went
// to another space or became someone else meanwhile; a join that succeeded
// still enters the list of the same user.
export async function passGate(deps: DoorDeps, answer: GateAnswer): Promise<void> {
  const { store, routing } = deps;
  const gate = store.get().gate;
  store.patch({ gate: null });
  if (!gate || answer === 'stay') return;
  if (answer === 'join') {
    const slug = deps.currentSlug();
    const me = store.get().meId;
    let failure: unknown;
    let joined = true;
    try {
      await apiRequest(`/api/spaces/${encodeURIComponent(gate.slug)}/join`, 'POST');
    } catch (error) {
      joined = false;
      failure = error;
    }
    if (store.get().meId !== me) return;
    if (deps.currentSlug() !== slug) {
      if (joined) void routing.loadSpaces();
      return;
    }
    if (!joined) {
      if (failure instanceof ApiError && failure.status === 401) store.patch({ authPrompt: { reason: 'needed' } });
      else store.toast(translate('gate.failed'));
      return;
    }
    void routing.loadSpaces();
    store.toast(translate('gate.joined', { name: gate.name }));
  }
  routing.switchSpace(gate.slug, gate.name, gate.from);
}
