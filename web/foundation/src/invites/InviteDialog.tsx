// "Invite to office": makes a one-use guest link valid for 24 hours and
// copies it. When the clipboard refuses, the link stays on show, selected,
// to be copied by hand.
import { useEffect, useId, useRef, useState } from 'react';
import { translate } from '../i18n/locale';
import { appStore } from '../store';
import { CloseRow } from '../ui/CloseRow';
import { Dialog } from '../ui/Dialog';
import { copyText, createInviteLink, GUEST_LINK, type Clipboard } from './invites';

export function LinkField({ link }: { readonly link: string }) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    input.current?.select();
  }, [link]);
  return (
    <label className="field">
      <span>{translate('invite.link')}</span>
      <input
        ref={input}
        type="text"
        readOnly
        value={link}
        onFocus={(event) => {
          event.target.select();
        }}
      />
    </label>
  );
}

type State =
  { readonly stage: 'making' } | { readonly stage: 'failed' } | { readonly stage: 'done'; readonly link: string; readonly copied: boolean };

export function InviteDialog({ onClose, clipboard }: { readonly onClose: () => void; readonly clipboard?: Clipboard }) {
  const [state, setState] = useState<State>({ stage: 'making' });
  const statusId = useId();
  useEffect(() => {
    const closed = new AbortController();
    const isClosed = () => closed.signal.aborted;
    void (async () => {
      const link = await createInviteLink(GUEST_LINK);
      if (isClosed()) return;
      if (link === null) {
        setState({ stage: 'failed' });
        appStore.toast(translate('invite.failed'));
        return;
      }
      const copied = await copyText(link, clipboard);
      if (isClosed()) return;
      setState({ stage: 'done', link, copied });
      if (copied) appStore.toast(translate('invite.copied'));
    })();
    return () => {
      closed.abort();
    };
  }, [clipboard]);

  return (
    <Dialog title={translate('invite.guest')} onClose={onClose} describedBy={statusId}>
      <p id={statusId} role="status">
        {state.stage === 'making' && translate('boot.loading')}
        {state.stage === 'failed' && translate('invite.failed')}
        {state.stage === 'done' && translate(state.copied ? 'invite.copied' : 'invite.copyFailed')}
      </p>
      {state.stage === 'done' && <LinkField link={state.link} />}
      <CloseRow onClose={onClose} />
    </Dialog>
  );
}
