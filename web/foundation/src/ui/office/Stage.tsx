// The stage: the map canvas (the office session draws into it) with the
// chips on top, the controls of the place the member is at, and the dock below.
import type { Ref } from 'react';
import { localizeAreaName, translate } from '../../i18n/locale';
import { DebugOverlay } from '../../scene/DebugOverlay';
import { Minimap } from '../../scene/Minimap';
import { TouchPad } from '../../scene/TouchPad';
import { appStore, useStore } from '../../store';
import { OfficeControls } from './OfficeControls';

function countText(count: number): string {
  return count > 99 ? '99+' : String(count);
}

function AreaChip() {
  const area = useStore((state) => state.currentArea);
  const index = useStore((state) => state.currentAreaIndex);
  const counts = useStore((state) => state.areaCounts);
  if (area === '') return null;
  const count = index >= 0 ? counts[index] : undefined;
  return (
    <span className="chip area-chip">
      {localizeAreaName(area)}
      {count !== undefined && <span className="chip-count">{countText(count)}</span>}
    </span>
  );
}

function GuestChip() {
  const role = useStore((state) => state.role);
  const kind = useStore((state) => state.kind);
  if (role !== 'guest' && kind !== 'guest') return null;
  // A guest without an account may register from here.
  return (
    <span className="chip guest-chip">
      {translate('chip.guest')}
      {kind === 'guest' && (
        <button
          type="button"
          className="chip-action"
          onClick={() => {
            appStore.patch({ authPrompt: { reason: 'save' } });
          }}
        >
          {translate('chip.register')}
        </button>
      )}
    </span>
  );
}

function ConnectionPill() {
  const conn = useStore((state) => state.conn);
  if (conn === 'open' || conn === 'connecting') return null;
  return (
    <span className="chip conn-pill" role="status">
      {translate(conn === 'replaced' ? 'conn.replaced' : 'conn.reconnecting')}
    </span>
  );
}

export function Stage({ sessionMissing, canvasRef }: { readonly sessionMissing: boolean; readonly canvasRef: Ref<HTMLDivElement> }) {
  const demo = useStore((state) => state.demo);
  return (
    <div className="stage">
      {/* Tab is no walking key: it always leaves the map for the controls. */}
      <div
        ref={canvasRef}
        className="stage-canvas"
        role="application"
        aria-label={translate('office.stage')}
        aria-describedby="stage-help"
        tabIndex={0}
      >
        {sessionMissing && <p className="empty-state stage-empty">{translate('office.unavailable')}</p>}
      </div>
      <p id="stage-help" className="visually-hidden">
        {translate('office.stageHelp')}
      </p>
      <OfficeControls />
      <div className="chips">
        <AreaChip />
        <GuestChip />
        {demo !== null && <span className="chip demo-chip">{translate('chip.demo')}</span>}
        <ConnectionPill />
      </div>
      <Minimap />
      <DebugOverlay />
      <TouchPad />
    </div>
  );
}
