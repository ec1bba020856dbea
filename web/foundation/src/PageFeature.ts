// One page feature as the page assembles it (see features.ts): the socket
// messages it handles, what it sends, its part of the greeting, its slice of
// the store, its texts, the conditions under which it keeps the office busy
// and the page events it raises. Everything is optional: a feature without
// socket messages has no handlers.
import type { PageEventName } from './events/pageEvents';
import type { Pairs } from './i18n/messages/pairs';
import type { GreetingPart, HandlerTable, ListenContext, SenderContext, SessionState } from './session/context';
import type { AppState } from './store/appStore';
import type { Avatar, Prefs, Settings } from './store/records';

// A sender: the office session offers it as a method without the context.
export type Sender = (ctx: SenderContext, ...args: never) => unknown;

// The saved records the store starts from.
export interface SavedRecords {
  readonly settings: Settings;
  readonly prefs: Prefs;
  readonly avatar: Avatar;
}

export interface PageFeature {
  readonly name: string;
  // Server messages, by tag; each tag has exactly one feature.
  readonly handlers?: HandlerTable;
  readonly senders?: Readonly<Record<string, Sender>>;
  readonly greeting?: GreetingPart;
  // Its slice of the store: the values it starts with, and those that end
  // with an office visit.
  readonly initialState?: (saved: SavedRecords) => Partial<AppState>;
  readonly officeReset?: () => Partial<AppState>;
  // Its fields of the session's small state, fresh for each visit.
  readonly sessionState?: () => Partial<SessionState>;
  // The visit starts: page listeners and timers that end with it.
  readonly listen?: (ctx: ListenContext) => void;
  // The visit ends: timers and other session state of the feature stop.
  readonly stop?: (state: SessionState) => void;
  // (English, Russian) per key.
  readonly texts?: Pairs;
  // Named conditions under which the office counts as busy (no automatic
  // reload or update then).
  readonly busyWhen?: Readonly<Record<string, (state: AppState) => boolean>>;
  readonly raises?: readonly PageEventName[];
}
