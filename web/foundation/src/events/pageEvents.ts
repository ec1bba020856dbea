// The page's window events ("zarn:" + a hyphenated name): one typed table, so
// that a sender and its receivers cannot disagree on a name or a detail.

export type ChatScope = 'o' | 'g' | 'd';
export type MaterialKind = 'docx' | 'xlsx' | 'pptx' | 'upload' | 'article';

export interface PageEventDetails {
  // The continuation of the switch; a listener that cancels calls it later.
  'zarn:before-space-switch': () => void;
  'zarn:office': undefined;
  // A hub path; "/updates" when none is given.
  'zarn:experience': string | undefined;
  'zarn:pause-input': undefined;
  // A person id (positive integer).
  'zarn:dm': number;
  'zarn:chat-open': { readonly sc: ChatScope; readonly peer: number };
  'zarn:call-gallery': undefined;
  'zarn:recordings': undefined;
  'zarn:materials': undefined;
  'zarn:music': undefined;
  'zarn:music-library': undefined;
  // The key of a physical board to open, else the list reloads.
  'zarn:boards': { readonly key: string } | undefined;
  'zarn:focus-board': undefined;
  'zarn:focus-workspace': undefined;
  // A game table id.
  'zarn:focus-game': number;
  'zarn:game-pane': undefined;
  'zarn:create-material': MaterialKind;
  'zarn:record-conversation': undefined;
  'zarn:recording-changed': undefined;
  'zarn:recording-received': undefined;
  'zarn:share-source': undefined;
  // The audio element that starts playing.
  'zarn:voice-play': HTMLAudioElement;
  'zarn:map-updated': undefined;
  'zarn:nearby-preferences': undefined;
  'zarn:desktop-policy': undefined;
  'zarn:desktop-media-consent': undefined;
  'zarn:desktop-downloads': undefined;
  'zarn:provider-change': undefined;
  // The `desk_check` reply of the service.
  'zarn:desktop-desk': DeskCheckReply;
}

export interface DeskCheckReply {
  readonly t: 'desk_check';
  readonly id: number;
  readonly at: boolean;
}

export type PageEventName = keyof PageEventDetails;

// Only the space switch may be cancelled.
const CANCELABLE: ReadonlySet<PageEventName> = new Set<PageEventName>(['zarn:before-space-switch']);

export const PAGE_EVENT_NAMES: readonly PageEventName[] = [
  'zarn:before-space-switch',
  'zarn:office',
  'zarn:experience',
  'zarn:pause-input',
  'zarn:dm',
  'zarn:chat-open',
  'zarn:call-gallery',
  'zarn:recordings',
  'zarn:materials',
  'zarn:music',
  'zarn:music-library',
  'zarn:boards',
  'zarn:focus-board',
  'zarn:focus-workspace',
  'zarn:focus-game',
  'zarn:game-pane',
  'zarn:create-material',
  'zarn:record-conversation',
  'zarn:recording-changed',
  'zarn:recording-received',
  'zarn:share-source',
  'zarn:voice-play',
  'zarn:map-updated',
  'zarn:nearby-preferences',
  'zarn:desktop-policy',
  'zarn:desktop-media-consent',
  'zarn:desktop-downloads',
  'zarn:provider-change',
  'zarn:desktop-desk',
];

type DetailArgs<N extends PageEventName> = undefined extends PageEventDetails[N]
  ? [detail?: PageEventDetails[N]]
  : [detail: PageEventDetails[N]];

// Dispatches on window; returns false when a listener cancelled the event.
export function sendPageEvent<N extends PageEventName>(name: N, ...[detail]: DetailArgs<N>): boolean {
  const cancelable = CANCELABLE.has(name);
  const event =
    detail === undefined ? new Event(name, { cancelable }) : new CustomEvent(name, { detail, cancelable });
  return window.dispatchEvent(event);
}

// Listens on window; returns the function that stops listening.
export function onPageEvent<N extends PageEventName>(
  name: N,
  listener: (detail: PageEventDetails[N], event: Event) => void,
): () => void {
  const handler = (event: Event) => {
    listener((event instanceof CustomEvent ? event.detail : undefined) as PageEventDetails[N], event);
  };
  window.addEventListener(name, handler);
  return () => {
    window.removeEventListener(name, handler);
  };
}
