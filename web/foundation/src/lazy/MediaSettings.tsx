// Loaded on first use. The feature that fills this dialog replaces it;
// until then it says so.
import { translate } from '../i18n/locale';
import { UnavailableDialog } from '../ui/UnavailableDialog';

export default function MediaSettings({ onClose }: { readonly onClose: () => void }) {
  return <UnavailableDialog title={translate('media.title')} text={translate('media.unavailable')} onClose={onClose} />;
}
