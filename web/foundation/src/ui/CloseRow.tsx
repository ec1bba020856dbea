// The single "Close" button at the foot of a dialog.
import { translate } from '../i18n/locale';

export function CloseRow({ onClose }: { readonly onClose: () => void }) {
  return (
    <div className="dialog-actions">
      <button type="button" className="button" onClick={onClose}>
        {translate('common.close')}
      </button>
    </div>
  );
}
