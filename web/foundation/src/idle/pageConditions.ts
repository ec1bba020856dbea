// The idle conditions of the page: those of every feature (the office must
// be shown, drawn and connected, with no call, loudspeaker, sharing, game
// table or sign-in prompt; see features.ts), and nothing on the page in use
// (full screen, a dialog or scrim, a focused field).
import { BUSY_CONDITIONS } from '../featureAssembly';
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
    ...Object.entries(BUSY_CONDITIONS).map(([name, isBusy]) => registerBusyCondition(name, () => isBusy(store.get()))),
    // Some engines leave fullscreenElement undefined rather than null.
    registerBusyCondition('full-screen', () => Boolean(doc.fullscreenElement)),
    registerBusyCondition('dialog', () => doc.querySelector(DIALOG_SELECTOR) !== null),
    registerBusyCondition('focused-field', () => focusedFieldIn(doc)),
  ];
  return () => {
    for (const remove of removers) remove();
  };
}
