// The thin binding between window events and the office's key decisions.
// Takes any EventTarget-like object (the page passes `window`).
import { handleKeyDown, handleKeyUp, type KeyControls, type KeyStroke } from './keys';

export interface EventSourceLike {
  addEventListener(type: string, listener: (ev: unknown) => void): void;
  removeEventListener(type: string, listener: (ev: unknown) => void): void;
}

interface KeyEventLike extends KeyStroke {
  preventDefault?: () => void;
}

/** Events after which held keys are let go: focus lost, hub pages, dialogs taking input. */
export const RELEASE_EVENTS: readonly string[] = ['blur', 'zarn:experience', 'zarn:pause-input'];

export interface BindKeysOptions {
  /** A board, conversation workspace, experience dialog, modal scrim or the editor is open. */
  blocked(): boolean;
  /** Lets go of every held movement key and the run key. */
  releaseAll(): void;
}

const asKeyEvent = (ev: unknown): KeyEventLike | null =>
  typeof ev === 'object' && ev !== null && typeof (ev as { code?: unknown }).code === 'string' ? (ev as KeyEventLike) : null;

/** Listens for the office keys; returns the function that stops listening. */
export function bindKeys(target: EventSourceLike, controls: KeyControls, options: BindKeysOptions): () => void {
  const down = (raw: unknown): void => {
    const ev = asKeyEvent(raw);
    if (ev && handleKeyDown(ev, options.blocked(), controls)) ev.preventDefault?.();
  };
  const up = (raw: unknown): void => {
    const ev = asKeyEvent(raw);
    if (ev) handleKeyUp(ev, controls);
  };
  const release = (): void => {
    options.releaseAll();
  };
  target.addEventListener('keydown', down);
  target.addEventListener('keyup', up);
  for (const type of RELEASE_EVENTS) target.addEventListener(type, release);
  return () => {
    target.removeEventListener('keydown', down);
    target.removeEventListener('keyup', up);
    for (const type of RELEASE_EVENTS) target.removeEventListener(type, release);
  };
}
