// The mini view: the office at a glance while the member works elsewhere,
// the call controls while media is live, and the way back.
import { useRef, useState, type PointerEvent } from 'react';
import { translate } from '../i18n/locale';
import { useStore } from '../store';
import { desktopIntegration } from './install';
import { miniMapOr } from './miniMapSlot';
import { mediaLive } from './trayState';

// A left-button drag further than this moves the separate mini window.
export const DRAG_THRESHOLD_PX = 5;

function initials(name: string): string {
  return name
    .split(/\s+/u)
    .filter(Boolean)
    .slice(0, 2)
    .map((part) => part[0]?.toLocaleUpperCase() ?? '')
    .join('');
}

function OfficeGlance() {
  const office = useStore((state) => state.office);
  const roster = useStore((state) => state.roster);
  const people = [...roster.values()].filter((p) => p.g === undefined && p.s !== 'offline');
  return (
    <div className="mini-glance">
      <strong className="mini-office">{office}</strong>
      <span className="mini-count">{translate('desktop.mini.people', { count: people.length })}</span>
      <ul className="mini-people">
        {people.slice(0, 8).map((person) => (
          <li key={person.id} title={person.n} data-status={person.s}>
            {initials(person.n)}
          </li>
        ))}
      </ul>
    </div>
  );
}

export function MiniView({ onBack, onDrag }: { readonly onBack: () => void; readonly onDrag?: () => void }) {
  const live = useStore(mediaLive);
  const mic = useStore((state) => state.mic);
  const cam = useStore((state) => state.cam);
  const audioOnly = useStore((state) => state.settings.audioOnly);
  const [controls, setControls] = useState(true);
  const press = useRef<{ x: number; y: number } | null>(null);

  const onPointerDown = (event: PointerEvent) => {
    if (event.pointerType === 'touch') {
      setControls((shown) => !shown);
      return;
    }
    if (event.button === 0 && onDrag && !(event.target instanceof HTMLButtonElement))
      press.current = { x: event.clientX, y: event.clientY };
  };
  const onPointerMove = (event: PointerEvent) => {
    const start = press.current;
    if (!start || !onDrag) return;
    if (Math.hypot(event.clientX - start.x, event.clientY - start.y) > DRAG_THRESHOLD_PX) {
      press.current = null;
      onDrag();
    }
  };
  const onPointerUp = () => {
    press.current = null;
  };

  return (
    <section
      className="mini-view"
      aria-label={translate('desktop.mini.label')}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
    >
      <div className="mini-stage">{miniMapOr(<OfficeGlance />)}</div>
      {controls && (
        <div className="mini-controls">
          {live && (
            <>
              <ToggleButton label={translate('desktop.mini.mic')} on={mic} field="mic" />
              <ToggleButton label={translate('desktop.mini.cam')} on={cam} field="cam" disabled={audioOnly} />
            </>
          )}
          <button type="button" className="mini-back" onClick={onBack}>
            {translate('desktop.mini.back')}
          </button>
        </div>
      )}
    </section>
  );
}

function ToggleButton({
  label,
  on,
  field,
  disabled = false,
}: {
  readonly label: string;
  readonly on: boolean;
  readonly field: 'mic' | 'cam';
  readonly disabled?: boolean;
}) {
  return (
    <button
      type="button"
      className="mini-toggle"
      aria-pressed={on}
      disabled={disabled}
      onClick={() => {
        desktopIntegration.toggleDevice(field);
      }}
    >
      {label}
    </button>
  );
}
