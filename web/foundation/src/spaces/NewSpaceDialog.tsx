// The office's "New space" dialog.
import { useId, useRef, useState, type SubmitEvent } from 'react';
import { translate } from '../i18n/locale';
import { currentSlug, loadSpaces, switchSpace } from '../router';
import { appStore } from '../store';
import { Dialog } from '../ui/Dialog';
import { SPACE_NAME_MAX } from '../accounts/EntryScreen';
import { createSpace, type CreateRouting } from './createSpace';

const pageRouting: CreateRouting = { switchSpace, loadSpaces, currentSlug };

export function NewSpaceDialog({ onClose, routing = pageRouting }: { readonly onClose: () => void; readonly routing?: CreateRouting }) {
  const [name, setName] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const introId = useId();

  const onSubmit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === '' || running.current) return;
    running.current = true;
    setBusy(true);
    setError('');
    void createSpace(appStore, routing, trimmed).then((outcome) => {
      running.current = false;
      setBusy(false);
      if (outcome.ok || outcome.error === '') onClose();
      else setError(outcome.error);
    });
  };

  return (
    <Dialog title={translate('space.new')} onClose={onClose} describedBy={introId}>
      <p id={introId}>{translate('space.newIntro')}</p>
      <form className="create-space" onSubmit={onSubmit} noValidate>
        <label className="field">
          <span>{translate('space.name')}</span>
          <input
            type="text"
            maxLength={SPACE_NAME_MAX}
            required
            value={name}
            disabled={busy}
            onChange={(event) => {
              setName(event.target.value);
            }}
          />
        </label>
        <p className="form-error" role="alert">
          {error}
        </p>
        <div className="dialog-actions">
          <button type="button" className="button" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="submit" className="button primary" disabled={busy || name.trim() === ''}>
            {translate('space.create')}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
