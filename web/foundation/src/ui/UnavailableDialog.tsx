// A lazily loaded dialog whose feature is not there yet: its title, a line
// saying so, and Close. The feature that fills it replaces this.
import { CloseRow } from './CloseRow';
import { Dialog } from './Dialog';
import { EmptyState } from './EmptyState';

export function UnavailableDialog({
  title,
  text,
  onClose,
}: {
  readonly title: string;
  readonly text: string;
  readonly onClose: () => void;
}) {
  return (
    <Dialog title={title} onClose={onClose}>
      <EmptyState text={text} />
      <CloseRow onClose={onClose} />
    </Dialog>
  );
}
