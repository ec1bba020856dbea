// The on-screen pad for touch screens: four buttons move while held, one
// toggles running. Each button is a separate source of held direction, so it
// combines with the keyboard like another key.
import type { Dir } from '../movement/localMover';
import type { EventSourceLike } from './bindKeys';
import type { KeyControls } from './keys';

export const TOUCH_DIRS: readonly Dir[] = ['left', 'right', 'up', 'down'];

/** Whether the pad is shown: the primary pointer is coarse. */
export function wantsTouchPad(matchMedia: ((query: string) => { matches: boolean }) | undefined): boolean {
  return matchMedia?.('(pointer: coarse)').matches === true;
}

export const touchSource = (dir: Dir): string => `touch:${dir}`;

export type TouchPadButtons = Partial<Record<Dir | 'run', EventSourceLike>>;

/** Wires the pad's buttons; returns the function that unwires them. */
export function bindTouchPad(buttons: TouchPadButtons, controls: Pick<KeyControls, 'press' | 'release' | 'toggleRun'>): () => void {
  const undo: (() => void)[] = [];
  const on = (el: EventSourceLike, type: string, fn: (ev: unknown) => void): void => {
    el.addEventListener(type, fn);
    undo.push(() => {
      el.removeEventListener(type, fn);
    });
  };
  const prevent = (ev: unknown): void => {
    (ev as { preventDefault?: () => void } | null)?.preventDefault?.();
  };
  for (const dir of TOUCH_DIRS) {
    const el = buttons[dir];
    if (!el) continue;
    on(el, 'pointerdown', (ev) => {
      prevent(ev);
      controls.press(touchSource(dir), dir);
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
      on(el, type, () => {
        controls.release(touchSource(dir));
      });
    }
  }
  const run = buttons.run;
  if (run) {
    on(run, 'pointerdown', (ev) => {
      prevent(ev);
      controls.toggleRun();
    });
  }
  return () => {
    for (const fn of undo) fn();
  };
}
