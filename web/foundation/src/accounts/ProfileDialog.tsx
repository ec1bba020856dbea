// The own profile: look and display name, saved on the service; who is
// signed in, signing out, and for a user without an account the way to
// save it.
import { useRef, useState, type SubmitEvent } from 'react';
import { translate } from '../i18n/locale';
import { appStore, useStore } from '../store';
import { LOCAL_KEYS, readText } from '../store/storage';
import { Dialog } from '../ui/Dialog';
import { AvatarEditor } from './AvatarEditor';
import { saveLook, saveProfile, signOut } from './profileActions';
import { NameField } from './NameField';

export function ProfileDialog({ onClose }: { readonly onClose: () => void }) {
  const avatar = useStore((state) => state.myAvatar);
  const kind = useStore((state) => state.kind);
  const email = useStore((state) => state.email);
  const ownName = useStore((state) => state.roster.get(state.meId)?.n ?? '');
  const [name, setName] = useState(() => readText(LOCAL_KEYS.name) ?? ownName);
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const run = (task: () => Promise<unknown>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void task().finally(() => {
      running.current = false;
      setBusy(false);
    });
  };

  const onSubmit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === '') return;
    run(() => saveProfile(appStore, trimmed));
  };

  return (
    <Dialog title={translate('profile.edit')} onClose={onClose} className="profile-dialog">
      <AvatarEditor store={appStore} avatar={avatar} save={(next) => saveLook(name.trim() || ownName, next, appStore)} />
      <form onSubmit={onSubmit} noValidate>
        <NameField label={translate('profile.name')} value={name} onChange={setName} busy={busy} />
        <button type="submit" className="button primary" disabled={busy || name.trim() === ''}>
          {translate('profile.save')}
        </button>
      </form>
      {kind === 'account' && email !== '' && <p className="signed-in-as">{translate('profile.signedInAs', { email })}</p>}
      <div className="dialog-actions">
        {(kind === 'legacy' || kind === 'guest') && (
          <button
            type="button"
            className="button"
            onClick={() => {
              onClose();
              appStore.patch({ authPrompt: { reason: 'save' } });
            }}
          >
            {translate('auth.save.add')}
          </button>
        )}
        {kind !== '' && (
          <button
            type="button"
            className="button"
            disabled={busy}
            onClick={() => {
              run(() => signOut(appStore));
            }}
          >
            {translate('auth.signOut')}
          </button>
        )}
        <button type="button" className="button" onClick={onClose}>
          {translate('common.close')}
        </button>
      </div>
    </Dialog>
  );
}
