// Loaded on first use. The feature that fills this dialog replaces its
// content; until then it says so.
import { translate } from '../i18n/locale';
import { Dialog } from '../ui/Dialog';
import { EmptyState } from '../ui/EmptyState';

export default function WorkspaceDialog({ onClose }: { readonly onClose: () => void }) {
  return (
    <Dialog title={translate('work.title')} onClose={onClose}>
      <EmptyState text={translate('work.unavailable')} />
      <div className="dialog-actions">
        <button type="button" className="button" onClick={onClose}>
          {translate('common.close')}
        </button>
      </div>
    </Dialog>
  );
}
