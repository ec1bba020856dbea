// The lock of the room the member is in: offered in every room except
// somebody else's private office.
import { canLockRoom } from '@zarn/world';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';

export interface LockActions {
  lock(locked: boolean): boolean;
}

export function LockToggle({ store, actions }: { readonly store: AppStore; readonly actions: LockActions }) {
  const index = useStoreOf(store, (state) => state.currentAreaIndex);
  const area = useStoreOf(store, (state) => (index >= 0 ? state.areas[index] : undefined));
  const meId = useStoreOf(store, (state) => state.meId);
  const locked = useStoreOf(store, (state) => state.locked.includes(index));
  if (!canLockRoom(area, meId)) return null;
  return (
    <button
      type="button"
      className="button office-control lock-toggle"
      onClick={() => {
        actions.lock(!locked);
      }}
    >
      <span aria-hidden="true">{locked ? '🔒' : '🔓'}</span> {translate(locked ? 'lock.unlock' : 'lock.lock')}
    </button>
  );
}
