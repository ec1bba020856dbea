// The idle conditions that the page foundation owns: the office must be
// shown, drawn and connected, with no call, loudspeaker, sharing, game
// table or sign-in prompt, and nothing on the page in use (full screen, a
// dialog or scrim, a focused field).
import type { AppStore } from '../store/appStore';
import { registerBusyCondition } from './idle';

const FIELD_SELECTOR = 'input, textarea, select, [contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]';
const DIALOG_SELECTOR = '[role="dialog"], [role="alertdialog"], dialog[open], [data-scrim]';

export function focusedFieldIn(doc: Document): boolean {
  const active = doc.activeElement;
  if (!active || active === doc.body) return false;
  return active.matches(FIELD_SELECTOR) || (active instanceof HTMLElement && active.isContentEditable);
}

export function registerPageConditions(store: AppStore, doc: Document = document): () => void {
  const removers = [
    registerBusyCondition('office-not-live', () => {
      const { phase, ready, conn } = store.get();
      return phase !== 'play' || !ready || conn !== 'open';
    }),
    registerBusyCondition('conversation', () => store.get().conv !== null),
    registerBusyCondition('loudspeaker', () => store.get().spotlight !== null),
    registerBusyCondition('screen-sharing', () => store.get().sharing),
    registerBusyCondition('game-table', () => store.get().myTable !== 0),
    registerBusyCondition('sign-in-prompt', () => store.get().authPrompt !== null),
    // Some engines leave fullscreenElement undefined rather than null.
    registerBusyCondition('full-screen', () => Boolean(doc.fullscreenElement)),
    registerBusyCondition('dialog', () => doc.querySelector(DIALOG_SELECTOR) !== null),
    registerBusyCondition('focused-field', () => focusedFieldIn(doc)),
  ];
  return () => {
    for (const remove of removers) remove();
  };
}
