// "New space" from the office: POST /api/spaces, then into the new space.
import { ApiError, apiRequest } from '../api/request';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';

export interface SpaceRouting {
  readonly switchSpace: (slug: string, name?: string, via?: string) => void;
  readonly loadSpaces: () => Promise<boolean>;
}

// The router as creating a space needs it: the current slug tells whether
// the user is still where the request started.
export interface CreateRouting extends SpaceRouting {
  readonly currentSlug: () => string;
}

export type CreateOutcome = { readonly ok: true } | { readonly ok: false; readonly error: string };

// An answer counts only with a slug and a text name. Failures: a `code`
// "account" asks the user to sign in (the prompt says why, so no text
// here), 409 is the per-person limit, a 403 may carry the service's own
// text. An answer that arrives after the user went to another space or
// became someone else is dropped; the new space still enters the list of
// the same user.
export async function createSpace(store: AppStore, routing: CreateRouting, name: string): Promise<CreateOutcome> {
  const slugBefore = routing.currentSlug();
  const meBefore = store.get().meId;
  let status = 0;
  let body: unknown;
  try {
    body = await apiRequest('/api/spaces', 'POST', { space: name });
    status = 200;
  } catch (error) {
    if (error instanceof ApiError) {
      status = error.status;
      body = error.body;
    }
  }
  const answer = isPlainObject(body) ? body : {};
  const { slug, name: created, code, error } = answer;
  if (store.get().meId !== meBefore) return { ok: false, error: '' };
  if (routing.currentSlug() !== slugBefore) {
    if (status === 200) void routing.loadSpaces();
    return { ok: false, error: '' };
  }
  if (status === 200 && typeof slug === 'string' && slug !== '' && typeof created === 'string') {
    routing.switchSpace(slug, created);
    void routing.loadSpaces();
    return { ok: true };
  }
  if (code === 'account') {
    store.patch({ authPrompt: { reason: 'needed' } });
    return { ok: false, error: '' };
  }
  if (status === 409) return { ok: false, error: translate('space.limit') };
  if (status === 403 && typeof error === 'string' && error !== '') return { ok: false, error };
  return { ok: false, error: translate('space.createFailed') };
}
