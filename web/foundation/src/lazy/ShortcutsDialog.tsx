// The list of keyboard shortcuts ("?").
import { translate } from '../i18n/locale';
import type { MessageKey } from '../i18n/keys';
import { CloseRow } from '../ui/CloseRow';
import { Dialog } from '../ui/Dialog';

const SHORTCUTS: readonly (readonly [keys: MessageKey, action: MessageKey])[] = [
  ['keys.move.keys', 'keys.move'],
  ['keys.run.keys', 'keys.run'],
  ['keys.runTo.keys', 'keys.runTo'],
  ['keys.use.keys', 'keys.use'],
  ['keys.reactions.keys', 'keys.reactions'],
  ['keys.dance.keys', 'keys.dance'],
  ['keys.hand.keys', 'keys.hand'],
  ['keys.minimap.keys', 'keys.minimap'],
  ['keys.close.keys', 'keys.close'],
  ['keys.list.keys', 'keys.list'],
];

export default function ShortcutsDialog({ onClose }: { readonly onClose: () => void }) {
  return (
    <Dialog title={translate('keys.title')} onClose={onClose}>
      <dl className="shortcuts">
        {SHORTCUTS.map(([keys, action]) => (
          <div key={action} className="shortcut">
            <dt>
              <kbd>{translate(keys)}</kbd>
            </dt>
            <dd>{translate(action)}</dd>
          </div>
        ))}
      </dl>
      <CloseRow onClose={onClose} />
    </Dialog>
  );
}
