// The page-load decision: who the user is, an invitation in the address,
// and whether the page shows the entry screen or enters a space. `enter`
// finishes a join or a space creation made on the entry screen.
import type { JoinResult } from '@zarn/contract';
import { applyMe } from '../boot/basicBootstrap';
import { translate } from '../i18n/locale';
import { parseMe, type MeAnswer } from '../me';
import { apiRequest, authRequest } from '../api/request';
import type { AppStore } from '../store/appStore';
import { LOCAL_KEYS, tryWriteText } from '../store/storage';
import { welcomeDecision, type EnumerateDevices } from './welcome';

export const SPENT_NOTICE_MS = 8_000;

export interface AccountRouter {
  readonly setSpace: (slug: string, name: string) => void;
  readonly loadSpaces: () => Promise<boolean>;
}

export interface PageAddress {
  readonly location: Pick<Location, 'pathname' | 'search'>;
  // Replaces the address without the query (the invitation is used).
  readonly dropQuery: () => void;
}

export interface AccountDeps {
  readonly store: AppStore;
  readonly router: AccountRouter;
  readonly address: PageAddress;
  readonly enumerate?: EnumerateDevices | undefined;
}

export function browserAddress(win: Window = window): PageAddress {
  return {
    location: win.location,
    dropQuery: () => {
      win.history.replaceState(win.history.state, '', win.location.pathname + win.location.hash);
    },
  };
}

export function inviteOf(search: string): string {
  return new URLSearchParams(search).get('invite') ?? '';
}

export async function fetchMe(): Promise<MeAnswer | null> {
  try {
    return parseMe(await apiRequest('/api/me'));
  } catch {
    return null;
  }
}

// A join answer counts only with a slug.
export function joinResultOf(body: Readonly<Record<string, unknown>>): JoinResult | null {
  const { slug, name, id } = body;
  if (typeof slug !== 'string' || slug === '') return null;
  return {
    slug,
    ...(typeof name === 'string' ? { name } : {}),
    ...(typeof id === 'number' && Number.isSafeInteger(id) && id > 0 ? { id } : {}),
  };
}

// A newer run (sign-in on the entry screen runs it again) makes older
// answers stale.
let generation = 0;

export async function accountBootstrap(deps: AccountDeps): Promise<void> {
  const { store, router, address } = deps;
  const run = ++generation;
  const current = () => run === generation;
  const invite = inviteOf(address.location.search);

  const me = await fetchMe();
  if (!current()) return;
  if (!me) {
    store.patch({ phase: 'join' });
    return;
  }
  applyMe(store, me, address.location.search);
  if (!me.authenticated || (address.location.pathname === '/create' && invite === '')) {
    store.patch({ phase: 'join' });
    return;
  }

  let spentNotice = false;
  if (invite !== '') {
    const answer = await authRequest('/api/join', { invite });
    if (!current()) return;
    const joined = answer.ok ? joinResultOf(answer.body) : null;
    if (joined) {
      address.dropQuery();
      await welcomeDecision(store, joined.id ?? me.id, deps.enumerate);
      if (!current()) return;
      router.setSpace(joined.slug, '');
      void router.loadSpaces();
      store.patch({ phase: 'play' });
      return;
    }
    if (answer.status === 401) {
      store.patch({ phase: 'join' });
      return;
    }
    address.dropQuery();
    if (answer.status === 403 && answer.body['code'] === 'spent') {
      const notice = translate('join.spent');
      store.toast(notice, SPENT_NOTICE_MS);
      store.patch({ notice });
      spentNotice = true;
    } else {
      store.toast(translate('join.inviteInvalid'));
    }
  }

  if (me.space === null) {
    store.patch({ phase: 'join' });
    return;
  }
  // The space of a spent invitation is refused as a matter of course: the
  // notice that says why stays on show instead of the general denial.
  if (me.denied && !spentNotice) store.toast(translate('space.denied'));
  await welcomeDecision(store, me.id, deps.enumerate);
  if (!current()) return;
  router.setSpace(me.space.slug, me.space.name);
  void router.loadSpaces();
  store.patch({ phase: 'play' });
}

export interface EnterOptions {
  // The name typed on the entry screen, saved for next time.
  readonly name?: string;
  readonly inviteUsed: boolean;
}

// After a join or a space creation on the entry screen succeeded.
export async function enter(deps: AccountDeps, result: JoinResult, options: EnterOptions): Promise<void> {
  const { store, router, address } = deps;
  const run = ++generation;
  store.patch({ entryUser: result.id ?? 0, consent: false, micWant: false, camWant: false });
  if (options.inviteUsed) address.dropQuery();
  if (options.name !== undefined && options.name !== '') tryWriteText(LOCAL_KEYS.name, options.name);
  router.setSpace(result.slug, result.name ?? '');
  void router.loadSpaces();
  store.patch({ phase: 'play' });
  const me = await fetchMe();
  if (me && run === generation) store.patch({ kind: me.kind, email: me.email });
}
