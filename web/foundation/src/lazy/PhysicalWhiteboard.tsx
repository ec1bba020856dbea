// Loaded on first use. The feature that fills this dialog replaces it;
// until then it says so.
import { translate } from '../i18n/locale';
import { UnavailableDialog } from '../ui/UnavailableDialog';

export default function PhysicalWhiteboard({ onClose }: { readonly onClose: () => void }) {
  return <UnavailableDialog title={translate('boards.physicalTitle')} text={translate('boards.physicalUnavailable')} onClose={onClose} />;
}
