// The space router: which space the page is in, how the address follows it,
// and how history navigation between spaces asks the page first
// (`zarn:before-space-switch`, which the map builder cancels while it has
// unsaved edits).
import { sendPageEvent } from '../events/pageEvents';
import type { AppStore } from '../store/appStore';
import type { SpaceListEntry } from '../store/types';
import { isPlainObject } from '../store/storage';
import { slugFromPath } from './slug';

export interface RouterWindow {
  readonly location: Pick<Location, 'pathname' | 'search' | 'hash' | 'href' | 'origin'>;
  readonly history: Pick<History, 'state' | 'pushState' | 'replaceState' | 'go'>;
  addEventListener(type: 'popstate', listener: (event: PopStateEvent) => void): void;
  removeEventListener(type: 'popstate', listener: (event: PopStateEvent) => void): void;
}

interface HistoryState {
  readonly zarnIndex?: unknown;
}

function indexOf(state: unknown): number | undefined {
  const value = isPlainObject(state) ? (state as HistoryState).zarnIndex : undefined;
  return typeof value === 'number' && Number.isInteger(value) ? value : undefined;
}

function once(run: () => void): () => void {
  let done = false;
  return () => {
    if (done) return;
    done = true;
    run();
  };
}

export class SpaceRouter {
  private slug: string;
  private via = '';
  // zarnIndex of the entry the page shows.
  private index = 0;
  // Set while the router moves through history itself: `undo` takes back a
  // navigation a listener cancelled, `replay` performs it once allowed.
  private moving:
    | { readonly kind: 'undo'; then?: { readonly slug: string; readonly target: number } }
    | { readonly kind: 'replay'; readonly slug: string }
    | undefined;
  private spacesRequest = 0;
  private popListener: ((event: PopStateEvent) => void) | undefined;

  constructor(
    private readonly win: RouterWindow,
    private readonly store: AppStore,
    private readonly fetchFn: () => typeof fetch = () => window.fetch.bind(window),
  ) {
    this.slug = slugFromPath(win.location.pathname);
  }

  currentSlug = (): string => this.slug;

  // The socket's space query: the slug when known, and the door origin of
  // the last switch, handed out once.
  socketQuery = (): URLSearchParams => {
    const query = new URLSearchParams();
    if (this.slug !== '') query.set('space', this.slug);
    if (this.via !== '') query.set('via', this.via);
    this.via = '';
    return query;
  };

  // Marks the current entry with the counter and follows back/forward.
  installHistory(): void {
    if (this.popListener) return;
    const state: unknown = this.win.history.state;
    const known = indexOf(state);
    this.index = known ?? 0;
    if (known === undefined) {
      this.win.history.replaceState({ ...(isPlainObject(state) ? state : {}), zarnIndex: this.index }, '', this.win.location.href);
    }
    this.popListener = (event) => {
      this.onPopState(event);
    };
    this.win.addEventListener('popstate', this.popListener);
  }

  uninstallHistory(): void {
    if (this.popListener) this.win.removeEventListener('popstate', this.popListener);
    this.popListener = undefined;
  }

  // Make a space current without a history entry (bootstrap, eviction).
  setSpace = (slug: string, name: string): void => {
    this.slug = slug;
    const path = `/s/${slug}`;
    if (this.win.location.pathname !== path) {
      this.win.history.replaceState(this.win.history.state, '', path + this.win.location.search + this.win.location.hash);
    }
    this.store.patch({ space: { slug, name } });
  };

  // Go to another space, asking the page first. A cancelling listener gets
  // the continuation and runs it when it is ready to let the page go.
  switchSpace = (slug: string, name?: string, via?: string): void => {
    const hasVia = via !== undefined && via !== '';
    if (slug === this.slug && !hasVia) return;
    const proceed = once(() => {
      if (hasVia) this.via = via;
      this.slug = slug;
      this.index += 1;
      this.win.history.pushState({ zarnIndex: this.index }, '', `/s/${slug}`);
      // A door may give no name: then the space list names it.
      this.store.patch({ space: { slug, name: name !== undefined && name !== '' ? name : this.nameFromList(slug) }, phase: 'play' });
    });
    if (sendPageEvent('zarn:before-space-switch', proceed)) proceed();
  };

  // A new history entry for another page of the app (hub pages, back to
  // the office); the space stays.
  pushPath = (path: string): void => {
    this.index += 1;
    this.win.history.pushState({ zarnIndex: this.index }, '', path);
  };

  // GET /api/spaces into the store; only the latest request applies.
  loadSpaces = async (): Promise<boolean> => {
    const request = ++this.spacesRequest;
    let body: unknown;
    try {
      const response = await this.fetchFn()(`${this.win.location.origin}/api/spaces`, {
        credentials: 'same-origin',
        cache: 'no-store',
        headers: { Accept: 'application/json' },
      });
      if (!response.ok) return false;
      body = await response.json();
    } catch {
      return false;
    }
    if (request !== this.spacesRequest || !isPlainObject(body) || !Array.isArray(body['spaces'])) return false;
    const spaces = body['spaces'].filter(
      (entry): entry is SpaceListEntry => isPlainObject(entry) && typeof entry['slug'] === 'string' && typeof entry['name'] === 'string',
    );
    this.store.patch({ spaces, canCreateSpaces: body['canCreate'] === true });
    return true;
  };

  private nameFromList(slug: string): string {
    return this.store.get().spaces.find((entry) => entry.slug === slug)?.name ?? '';
  }

  private adopt(slug: string): void {
    this.slug = slug;
    this.store.patch({ space: { slug, name: this.nameFromList(slug) } });
  }

  private replay(slug: string, target: number): void {
    this.moving = { kind: 'replay', slug };
    this.win.history.go(target - this.index);
  }

  private onPopState(event: PopStateEvent): void {
    const target = indexOf(event.state);
    const slug = slugFromPath(this.win.location.pathname);
    const moving = this.moving;
    this.moving = undefined;
    if (moving?.kind === 'undo') {
      if (target !== undefined) this.index = target;
      // The switch was allowed before the undo had landed.
      if (moving.then) this.replay(moving.then.slug, moving.then.target);
      return;
    }
    if (moving?.kind === 'replay') {
      if (target !== undefined) this.index = target;
      this.adopt(moving.slug);
      return;
    }
    // Only a change of space needs asking; other addresses (hub pages) keep it.
    if (slug === '' || slug === this.slug) {
      if (target !== undefined) this.index = target;
      return;
    }
    const from = this.index;
    let undone = false;
    const proceed = once(() => {
      if (!undone) {
        if (target !== undefined) this.index = target;
        this.adopt(slug);
        return;
      }
      if (target === undefined) {
        // An entry without a counter cannot be reached by distance: go there anew.
        this.index += 1;
        this.win.history.pushState({ zarnIndex: this.index }, '', `/s/${slug}`);
        this.adopt(slug);
        return;
      }
      if (this.moving?.kind === 'undo') this.moving.then = { slug, target };
      else this.replay(slug, target);
    });
    if (sendPageEvent('zarn:before-space-switch', proceed)) {
      proceed();
      return;
    }
    undone = true;
    if (target === undefined) {
      // Put the address of the current space back over the foreign entry.
      this.win.history.replaceState({ zarnIndex: from }, '', `/s/${this.slug}`);
      return;
    }
    this.moving = { kind: 'undo' };
    this.win.history.go(from - target);
  }
}
