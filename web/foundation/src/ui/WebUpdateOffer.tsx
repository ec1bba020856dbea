// "Refresh Zarn", offered once a new web build is known, with its
// confirmation.
import { useId, useState, useSyncExternalStore } from 'react';
import { flushSync } from 'react-dom';
import { translate } from '../i18n/locale';
import { buildCheck } from '../webUpdate';
import type { BuildCheck } from '../webUpdate/buildCheck';
import { Dialog } from './Dialog';

export type RefreshOffer = Pick<BuildCheck, 'subscribe' | 'getState' | 'refreshWhenIdle'>;

export function WebUpdateOffer({ check = buildCheck }: { readonly check?: RefreshOffer }) {
  const state = useSyncExternalStore(check.subscribe, check.getState);
  const [confirming, setConfirming] = useState(false);
  const textId = useId();
  if (!state.newBuild || state.waiting) return null;
  return (
    <>
      <button
        type="button"
        className="button primary web-update"
        onClick={() => {
          setConfirming(true);
        }}
      >
        {translate('webUpdate.refresh')}
      </button>
      {confirming && (
        <Dialog
          title={translate('webUpdate.refresh')}
          role="alertdialog"
          describedBy={textId}
          onClose={() => {
            setConfirming(false);
          }}
        >
          <p id={textId}>{translate('webUpdate.confirm')}</p>
          <div className="dialog-actions">
            <button
              type="button"
              className="button"
              onClick={() => {
                setConfirming(false);
              }}
            >
              {translate('common.cancel')}
            </button>
            <button
              type="button"
              className="button primary"
              onClick={() => {
                // The confirmation leaves the page first: an open dialog
                // itself counts as work in progress for the idle test.
                flushSync(() => {
                  setConfirming(false);
                });
                check.refreshWhenIdle();
              }}
            >
              {translate('webUpdate.confirmYes')}
            </button>
          </div>
        </Dialog>
      )}
    </>
  );
}
