// Which key does what in the office, and when keys are left to the page.
// Keys are matched by their physical position (`code`), so W A S D stay
// where they are on any keyboard layout.
import type { Dir } from '../movement/localMover';

export type KeyAction =
  | { kind: 'move'; dir: Dir }
  | { kind: 'runHold' }
  | { kind: 'runToggle' }
  | { kind: 'emote'; n: number }
  | { kind: 'use' }
  | { kind: 'hand' };

const MOVE: Readonly<Record<string, Dir>> = {
  ArrowLeft: 'left',
  ArrowRight: 'right',
  ArrowUp: 'up',
  ArrowDown: 'down',
  KeyA: 'left',
  KeyD: 'right',
  KeyW: 'up',
  KeyS: 'down',
};

export function keyAction(code: string): KeyAction | null {
  const dir = MOVE[code];
  if (dir) return { kind: 'move', dir };
  switch (code) {
    case 'ShiftLeft':
    case 'ShiftRight':
      return { kind: 'runHold' };
    case 'KeyR':
      return { kind: 'runToggle' };
    case 'KeyZ':
      return { kind: 'emote', n: 8 };
    case 'KeyX':
      return { kind: 'use' };
    case 'KeyH':
      return { kind: 'hand' };
    default: {
      const m = /^Digit([1-7])$/.exec(code);
      return m ? { kind: 'emote', n: Number(m[1]) } : null;
    }
  }
}

/** The parts of a keyboard event the decision reads. */
export interface KeyStroke {
  code: string;
  repeat: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  target: unknown;
}

/** An element the user types into: input, text area, select or anything editable. */
export function isTypingTarget(target: unknown): boolean {
  if (typeof target !== 'object' || target === null) return false;
  const el = target as { tagName?: unknown; isContentEditable?: unknown };
  if (el.isContentEditable === true) return true;
  const tag = typeof el.tagName === 'string' ? el.tagName.toUpperCase() : '';
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT';
}

/** What the office does with the key; the controls it drives. */
export interface KeyControls {
  press(source: string, dir: Dir): void;
  release(source: string): void;
  setRunKey(down: boolean): void;
  toggleRun(): void;
  emote(n: number): void;
  use(): void;
  toggleHand(): void;
}

/**
 * Key presses while typing, with Ctrl, Meta or Alt, or while a board, a
 * conversation workspace, an experience dialog, a modal scrim or the editor
 * is open (`blocked`) are left alone. Releases always count, so a key held
 * when a dialog opened is never stuck.
 * Returns whether the key was used (the caller then prevents its default).
 */
export function handleKeyDown(ev: KeyStroke, blocked: boolean, controls: KeyControls): boolean {
  const action = keyAction(ev.code);
  if (!action) return false;
  if (blocked || ev.ctrlKey || ev.metaKey || ev.altKey || isTypingTarget(ev.target)) return false;
  if (ev.repeat) return true;
  switch (action.kind) {
    case 'move':
      controls.press(ev.code, action.dir);
      break;
    case 'runHold':
      controls.setRunKey(true);
      break;
    case 'runToggle':
      controls.toggleRun();
      break;
    case 'emote':
      controls.emote(action.n);
      break;
    case 'use':
      controls.use();
      break;
    case 'hand':
      controls.toggleHand();
      break;
  }
  return true;
}

export function handleKeyUp(ev: Pick<KeyStroke, 'code'>, controls: KeyControls): void {
  const action = keyAction(ev.code);
  if (action?.kind === 'move') controls.release(ev.code);
  else if (action?.kind === 'runHold') controls.setRunKey(false);
}
