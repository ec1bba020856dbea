// Loaded on first use. The feature that fills this dialog replaces its
// content; until then it says so.
import { translate } from '../i18n/locale';
import { Dialog } from '../ui/Dialog';
import { EmptyState } from '../ui/EmptyState';

export default function PdfViewer({ onClose }: { readonly onClose: () => void }) {
  return (
    <Dialog title={translate('pdf.title')} onClose={onClose}>
      <EmptyState text={translate('pdf.unavailable')} />
      <div className="dialog-actions">
        <button type="button" className="button" onClick={onClose}>
          {translate('common.close')}
        </button>
      </div>
    </Dialog>
  );
}
