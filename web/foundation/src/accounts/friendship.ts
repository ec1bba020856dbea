// Asking someone to be friends (or answering them), and ending a
// friendship. Guests cannot have friends: the service answers 401, and the
// user is asked to sign in.
import { ApiError, apiRequest } from '../api/request';
import type { FriendState } from '@zarn/contract';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { isPlainObject } from '../store/storage';

// The new friendship state, or null when it did not change.
export async function changeFriendship(store: AppStore, personId: number, befriend: boolean): Promise<FriendState | null> {
  try {
    const answer = await apiRequest(`/api/friends/${personId}`, befriend ? 'POST' : 'DELETE');
    const friend = isPlainObject(answer) ? answer['friend'] : undefined;
    if (friend === 'yes' || friend === 'out' || friend === 'in' || friend === '') return friend;
  } catch (error) {
    if (error instanceof ApiError && error.status === 401) {
      store.patch({ authPrompt: { reason: 'needed' } });
      return null;
    }
  }
  store.toast(translate('friend.changeFailed'));
  return null;
}
