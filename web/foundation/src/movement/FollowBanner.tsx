// While the member follows someone: whom, and the way to stop.
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';

export interface FollowActions {
  follow(id: number): boolean;
}

export function FollowBanner({ store, actions }: { readonly store: AppStore; readonly actions: FollowActions }) {
  const following = useStoreOf(store, (state) => state.following);
  if (following === null) return null;
  return (
    <div className="office-control follow-banner" role="status">
      <span>{translate('follow.following', { name: following.name })}</span>
      <button
        type="button"
        className="button small"
        onClick={() => {
          // Following nobody (0) stops it.
          actions.follow(0);
        }}
      >
        {translate('follow.stop')}
      </button>
    </div>
  );
}
