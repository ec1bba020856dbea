// The on-screen pad on touch screens: four arrows move while held, the
// middle button toggles running.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { bindTouchPad, wantsTouchPad, type TouchPadButtons } from '@zarn/world/input/touchPad';
import type { MessageKey } from '../i18n/keys';
import { translate } from '../i18n/locale';
import { useStore } from '../store';
import { currentView, subscribeView } from './currentView';
import './scene.css';

const BUTTONS: readonly (readonly [keyof TouchPadButtons, MessageKey, string])[] = [
  ['up', 'touch.up', '▲'],
  ['left', 'touch.left', '◀'],
  ['run', 'touch.run', '»'],
  ['right', 'touch.right', '▶'],
  ['down', 'touch.down', '▼'],
];

export function TouchPad() {
  const ready = useStore((state) => state.ready);
  const view = useSyncExternalStore(subscribeView, currentView);
  const refs = useRef<TouchPadButtons>({});
  const touch = wantsTouchPad(typeof window.matchMedia === 'function' ? (q) => window.matchMedia(q) : undefined);
  useEffect(() => {
    if (!view || !touch || !ready) return undefined;
    return bindTouchPad(refs.current, view.controls);
  }, [view, touch, ready]);
  if (!touch || !ready || !view) return null;
  return (
    <div className="touch-pad">
      {BUTTONS.map(([name, key, glyph]) => (
        <button
          key={name}
          type="button"
          className={`touch-${name}`}
          aria-label={translate(key)}
          ref={(el) => {
            if (el) (refs.current as Record<string, HTMLButtonElement>)[name] = el;
          }}
        >
          {glyph}
        </button>
      ))}
    </div>
  );
}
