// Loaded on first use. Invitations are here; the rest of the space's
// administration (members, activity log, announcements, office settings)
// comes with its own feature, and until then the dialog says so.
import { translate } from '../i18n/locale';
import { AdminInvites } from '../invites/AdminInvites';
import { CloseRow } from '../ui/CloseRow';
import { Dialog } from '../ui/Dialog';
import { EmptyState } from '../ui/EmptyState';

export default function AdminDialog({ onClose }: { readonly onClose: () => void }) {
  return (
    <Dialog title={translate('admin.title')} onClose={onClose}>
      <AdminInvites />
      <EmptyState text={translate('admin.unavailable')} />
      <CloseRow onClose={onClose} />
    </Dialog>
  );
}
