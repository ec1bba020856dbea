// "New space" from the office: POST /api/spaces, then into the new space.
import { ApiError, apiRequest } from '../api/request';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';

export interface SpaceRouting {
  readonly switchSpace: (slug: string, name?: string, via?: string) => void;
  readonly loadSpaces: () => Promise<boolean>;
}

export type CreateOutcome = { readonly ok: true } | { readonly ok: false; readonly error: string };

// An answer counts only with a slug and a text name. Failures: a `code`
// "account" asks the user to sign in (the prompt says why, so no text
// here), 409 is the per-person limit, a 403 may carry the service's own
// text.
export async function createSpace(store: AppStore, routing: SpaceRouting, name: string): Promise<CreateOutcome> {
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
