// For a signed-in user without an account ("legacy"): an offer to add an
// email and a password. "Later" hides it for this tab.
import { useState } from 'react';
import { translate } from '../i18n/locale';
import { appStore, useStore } from '../store';
import { readText, SESSION_KEYS, tryWriteText } from '../store/storage';

export function SaveAccountCard() {
  const kind = useStore((state) => state.kind);
  const prompt = useStore((state) => state.authPrompt);
  const [later, setLater] = useState(() => readText(SESSION_KEYS.saveLater, 'session') === '1');
  if (kind !== 'legacy' || later || prompt !== null) return null;
  return (
    <section className="card save-account" aria-labelledby="save-account-title">
      <h2 id="save-account-title">{translate('auth.save.title')}</h2>
      <p>{translate('auth.save.text')}</p>
      <div className="card-actions">
        <button
          type="button"
          className="button primary"
          onClick={() => {
            appStore.patch({ authPrompt: { reason: 'save' } });
          }}
        >
          {translate('auth.save.add')}
        </button>
        <button
          type="button"
          className="button"
          onClick={() => {
            tryWriteText(SESSION_KEYS.saveLater, '1', 'session');
            setLater(true);
          }}
        >
          {translate('auth.save.later')}
        </button>
      </div>
    </section>
  );
}
