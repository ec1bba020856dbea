// Loaded on first use. The feature that fills this dialog replaces it;
// until then it says so.
import { translate } from '../i18n/locale';
import { UnavailableDialog } from '../ui/UnavailableDialog';

export default function PdfViewer({ onClose }: { readonly onClose: () => void }) {
  return <UnavailableDialog title={translate('pdf.title')} text={translate('pdf.unavailable')} onClose={onClose} />;
}
