// "Refresh Zarn", offered once a new web build is known, with its
// confirmation.
import { useState, useSyncExternalStore } from 'react';
import { translate } from '../i18n/locale';
import { buildCheck } from '../webUpdate';
import { Dialog } from './Dialog';

export function WebUpdateOffer() {
  const state = useSyncExternalStore(buildCheck.subscribe, buildCheck.getState);
  const [confirming, setConfirming] = useState(false);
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
          onClose={() => {
            setConfirming(false);
          }}
        >
          <p>{translate('webUpdate.confirm')}</p>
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
                setConfirming(false);
                buildCheck.refreshWhenIdle();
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
