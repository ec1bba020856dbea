// What the office session reads of the page it runs in and does to it.
export interface SessionPage {
  // window: page hide, input activity, keys, page events.
  readonly win: Pick<EventTarget, 'addEventListener' | 'removeEventListener'>;
  readonly doc: Pick<EventTarget, 'addEventListener' | 'removeEventListener'> & { readonly visibilityState: DocumentVisibilityState };
  // A board, a conversation workspace, an experience dialog, a modal scrim
  // or the editor takes the keys.
  inputBlocked(): boolean;
  // The desktop window is behind other windows (desktop host only).
  desktopBackground(): boolean;
  reducedMotion(): boolean;
  // The stored status note ("slatebay.note"), and storing a new one.
  readNote(): string | null;
  writeNote(note: string): void;
}
