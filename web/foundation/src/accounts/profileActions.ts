// Signing out and saving the own profile.
import { apiRequest, authRequest } from '../api/request';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { LOCAL_KEYS, tryRemoveKey, tryWriteText } from '../store/storage';
import type { Avatar } from '../store/records';
import { normaliseAvatar } from '../store/records';
import { avatarRecord } from './AvatarEditor';

// POST /api/auth/logout; the device consent belongs to the signed-in person
// and goes with them.
export async function signOut(
  store: AppStore,
  navigate: (path: string) => void = (path) => {
    window.location.assign(path);
  },
): Promise<boolean> {
  const answer = await authRequest('/api/auth/logout');
  if (!answer.ok) {
    store.toast(translate('auth.signOutFailed'));
    return false;
  }
  tryRemoveKey(LOCAL_KEYS.deviceConsent);
  navigate('/');
  return true;
}

// PUT /api/profile with the name and the current look.
export async function saveProfile(store: AppStore, name: string): Promise<boolean> {
  try {
    await apiRequest('/api/profile', 'PUT', { name, avatar: avatarRecord(store.get().myAvatar) });
  } catch {
    // A refusal, a network failure or the time limit: all the same to the user.
    store.toast(translate('profile.saveFailed'));
    return false;
  }
  tryWriteText(LOCAL_KEYS.name, name);
  store.toast(translate('profile.saved'));
  return true;
}

// PUT /api/profile with the name and a new look, before the look is kept
// here; a failure keeps the old look and says so.
export async function saveLook(name: string, avatar: Avatar, store: AppStore): Promise<boolean> {
  try {
    await apiRequest('/api/profile', 'PUT', { name, avatar: avatarRecord(normaliseAvatar(avatar)) });
  } catch {
    store.toast(translate('profile.saveFailed'));
    return false;
  }
  return true;
}
