// The page's window events ("zarn:" + a hyphenated name): one typed table, so
// that a sender and its receivers cannot disagree on a name or a detail.
// Each page feature lists the events it raises (`raises` in its feature.ts).

export type ChatScope = 'o' | 'g' | 'd';
export type MaterialKind = 'docx' | 'xlsx' | 'pptx' | 'upload' | 'article';

// Declares an event whose detail has type T (the value is never read: the
// table gives the names and their detail types).
// eslint-disable-next-line @typescript-eslint/no-unnecessary-type-parameters -- T is the declared detail type
function event<T>(): T {
  return undefined as T;
}

const NO_DETAIL = undefined;

const PAGE_EVENTS = {
  // The continuation of the switch; a listener that cancels calls it later.
  'zarn:before-space-switch': event<() => void>(),
  'zarn:office': NO_DETAIL,
  // A hub path; "/updates" when none is given.
  'zarn:experience': event<string | undefined>(),
  'zarn:pause-input': NO_DETAIL,
  // A person id (positive integer).
  'zarn:dm': event<number>(),
  'zarn:chat-open': event<{ readonly sc: ChatScope; readonly peer: number }>(),
  'zarn:call-gallery': NO_DETAIL,
  'zarn:recordings': NO_DETAIL,
  'zarn:materials': NO_DETAIL,
  'zarn:music': NO_DETAIL,
  'zarn:music-library': NO_DETAIL,
  // The key of a physical board to open, else the list reloads.
  'zarn:boards': event<{ readonly key: string } | undefined>(),
  'zarn:focus-board': NO_DETAIL,
  'zarn:focus-workspace': NO_DETAIL,
  // A game table id.
  'zarn:focus-game': event<number>(),
  'zarn:game-pane': NO_DETAIL,
  'zarn:create-material': event<MaterialKind>(),
  'zarn:record-conversation': NO_DETAIL,
  'zarn:recording-changed': NO_DETAIL,
  'zarn:recording-received': NO_DETAIL,
  'zarn:share-source': NO_DETAIL,
  // The audio element that starts playing.
  'zarn:voice-play': event<HTMLAudioElement>(),
  'zarn:map-updated': NO_DETAIL,
  'zarn:nearby-preferences': NO_DETAIL,
  'zarn:desktop-policy': NO_DETAIL,
  'zarn:desktop-media-consent': NO_DETAIL,
  'zarn:desktop-downloads': NO_DETAIL,
  'zarn:provider-change': NO_DETAIL,
  // The `desk_check` reply of the service.
  'zarn:desktop-desk': event<DeskCheckReply>(),
};

export interface DeskCheckReply {
  readonly t: 'desk_check';
  readonly id: number;
  readonly at: boolean;
}

export type PageEventDetails = typeof PAGE_EVENTS;
export type PageEventName = keyof PageEventDetails;

// Only the space switch may be cancelled.
const CANCELABLE: ReadonlySet<PageEventName> = new Set<PageEventName>(['zarn:before-space-switch']);

export const PAGE_EVENT_NAMES = Object.keys(PAGE_EVENTS) as readonly PageEventName[];

type DetailArgs<N extends PageEventName> = undefined extends PageEventDetails[N]
  ? [detail?: PageEventDetails[N]]
  : [detail: PageEventDetails[N]];

// Dispatches on window; returns false when a listener cancelled the event.
export function sendPageEvent<N extends PageEventName>(name: N, ...[detail]: DetailArgs<N>): boolean {
  const cancelable = CANCELABLE.has(name);
  const event = detail === undefined ? new Event(name, { cancelable }) : new CustomEvent(name, { detail, cancelable });
  return window.dispatchEvent(event);
}

// Listens on window; returns the function that stops listening.
export function onPageEvent<N extends PageEventName>(name: N, listener: (detail: PageEventDetails[N], event: Event) => void): () => void {
  const handler = (event: Event) => {
    listener((event instanceof CustomEvent ? event.detail : undefined) as PageEventDetails[N], event);
  };
  window.addEventListener(name, handler);
  return () => {
    window.removeEventListener(name, handler);
  };
}
