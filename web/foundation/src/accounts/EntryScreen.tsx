// The entry screen (phase "join"): the own avatar, the office name, a
// notice, the demo note, and one of five ways in: closed, create a space,
// guest by invitation, quick entry, or the sign-in form.
import { useEffect, useId, useRef, useState, type SubmitEvent } from 'react';
import { apiRequest, authRequest } from '../api/request';
import type { InvitePreview, JoinResult, Role } from '@zarn/contract';
import { translate } from '../i18n/locale';
import { useStoreOf } from '../store/appStore';
import { isPlainObject, LOCAL_KEYS, readText } from '../store/storage';
import type { UserKind } from '../store/types';
import { AvatarEditor, avatarRecord } from './AvatarEditor';
import { inviteOf, joinResultOf, type AccountDeps, type EnterOptions } from './accountBootstrap';
import { NameField } from './NameField';
import { SignInForm } from './SignInForm';

export type EntryMode = 'closed' | 'space' | 'guest' | 'quick' | 'auth';

export const SPACE_NAME_MAX = 40;

export interface EntryFacts {
  readonly path: string;
  readonly invite: string;
  readonly kind: UserKind;
  readonly canCreateSpaces: boolean;
  readonly openJoin: boolean;
  readonly previewRole: Role | null;
  // The visitor asked for the sign-in form instead of the guest or quick form.
  readonly wantsSignIn: boolean;
}

export function entryMode(facts: EntryFacts): EntryMode {
  const create = facts.path === '/create';
  const invited = facts.invite !== '';
  if (create && !facts.canCreateSpaces) return 'closed';
  if (facts.kind !== '' && facts.kind !== 'guest' && !invited) return 'space';
  if (facts.previewRole === 'guest' && facts.kind === '' && !facts.wantsSignIn) return 'guest';
  if (facts.openJoin && !invited && !create && !facts.wantsSignIn) return 'quick';
  return 'auth';
}

export function entryTitle(mode: EntryMode, path: string, preview: InvitePreview | null): string {
  if (mode === 'space' || mode === 'closed' || path === '/create') return translate('space.createTitle');
  if (mode === 'guest' && preview) return translate('join.guestTitle', { space: preview.space });
  if (preview) return translate('join.invitedTitle', { space: preview.space });
  return translate('join.title');
}

function previewOf(body: unknown): InvitePreview | null {
  if (!isPlainObject(body)) return null;
  const { role, space } = body;
  if ((role !== 'member' && role !== 'guest' && role !== 'admin') || typeof space !== 'string') return null;
  return { role, space };
}

export interface EntryScreenProps {
  readonly deps: AccountDeps;
  readonly rerunBootstrap: () => Promise<void>;
  readonly enter: (result: JoinResult, options: EnterOptions) => Promise<void>;
}

// A name with an "Enter" button: the guest and quick forms.
function NameEntry({
  submitLabel,
  busy,
  initialName,
  onSubmit,
}: {
  readonly submitLabel: string;
  readonly busy: boolean;
  readonly initialName: string;
  readonly onSubmit: (name: string) => void;
}) {
  const [name, setName] = useState(initialName);
  const submit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    onSubmit(name.trim());
  };
  return (
    <form className="name-entry" onSubmit={submit} noValidate>
      <NameField label={translate('join.name')} value={name} onChange={setName} busy={busy} />
      <button type="submit" className="button primary" disabled={busy}>
        {submitLabel}
      </button>
    </form>
  );
}

export function EntryScreen({ deps, rerunBootstrap, enter }: EntryScreenProps) {
  const { store, address } = deps;
  const notice = useStoreOf(store, (state) => state.notice);
  const demo = useStoreOf(store, (state) => state.demo);
  const kind = useStoreOf(store, (state) => state.kind);
  const openJoin = useStoreOf(store, (state) => state.openJoin);
  const canCreateSpaces = useStoreOf(store, (state) => state.canCreateSpaces);
  const avatar = useStoreOf(store, (state) => state.myAvatar);
  const office = useStoreOf(store, (state) => state.office || state.space.name);
  const path = address.location.pathname;
  const invite = inviteOf(address.location.search);
  const [preview, setPreview] = useState<InvitePreview | null>(null);
  const [wantsSignIn, setWantsSignIn] = useState(false);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const titleId = useId();
  const savedName = readText(LOCAL_KEYS.name) ?? '';

  useEffect(() => {
    if (invite === '') return undefined;
    let current = true;
    apiRequest(`/api/invite?token=${encodeURIComponent(invite)}`).then(
      (body) => {
        if (!current) return;
        const read = previewOf(body);
        setPreview(read);
        if (!read) setError(translate('join.inviteInvalid'));
      },
      () => {
        if (current) setError(translate('join.inviteInvalid'));
      },
    );
    return () => {
      current = false;
    };
  }, [invite]);

  const mode = entryMode({ path, invite, kind, canCreateSpaces, openJoin, previewRole: preview?.role ?? null, wantsSignIn });

  // One join or creation at a time; its answer is the way in.
  const attempt = async (url: string, body: unknown, failure: string, options: EnterOptions) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError('');
    try {
      const answer = await authRequest(url, body);
      const result = answer.ok ? joinResultOf(answer.body) : null;
      if (!result) {
        setError(failure);
        return;
      }
      await enter(result, options);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const join = (name: string, withInvite: boolean) => {
    if (name === '') {
      setError(translate('auth.err.name'));
      return;
    }
    const body = { name, avatar: avatarRecord(avatar), ...(withInvite ? { invite } : {}) };
    void attempt('/api/join', body, translate('join.failed'), { name, inviteUsed: withInvite });
  };

  const createSpace = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    const input = new FormData(event.currentTarget).get('space');
    const name = typeof input === 'string' ? input.trim() : '';
    if (name === '') {
      setError(translate('space.createFailed'));
      return;
    }
    void attempt('/api/spaces', { space: name }, translate('space.createFailed'), { inviteUsed: false });
  };

  // A guest or quick-entry user who registers keeps its name unless it types one.
  const registersItself = kind === 'guest' || kind === 'legacy';

  return (
    <main className="entry" aria-labelledby={titleId} data-mode={mode}>
      <AvatarEditor store={store} avatar={avatar} />
      <p className="entry-office">{office || preview?.space || translate('app.name')}</p>
      <h1 id={titleId} className="entry-title">
        {entryTitle(mode, path, preview)}
      </h1>
      {notice !== '' && (
        <p className="entry-notice" role="status">
          {notice}
        </p>
      )}
      {demo !== null && (
        <aside className="demo-note" aria-label={translate('join.demoTitle')}>
          <strong>{translate('join.demoTitle')}</strong>
          {typeof demo.resetHours === 'number' && <p>{translate('join.demoText', { hours: demo.resetHours })}</p>}
        </aside>
      )}

      {mode === 'closed' && <p className="entry-closed">{translate('join.closed')}</p>}

      {mode === 'space' && (
        <form className="create-space" onSubmit={createSpace} noValidate>
          <label className="field">
            <span>{translate('space.name')}</span>
            <input name="space" type="text" maxLength={SPACE_NAME_MAX} required disabled={busy} />
          </label>
          <button type="submit" className="button primary" disabled={busy}>
            {translate('space.create')}
          </button>
        </form>
      )}

      {(mode === 'guest' || mode === 'quick') && (
        <>
          <NameEntry
            submitLabel={translate(mode === 'guest' ? 'join.guestEnter' : 'join.enter')}
            busy={busy}
            initialName={savedName}
            onSubmit={(name) => {
              join(name, mode === 'guest');
            }}
          />
          <button
            type="button"
            className="link-button"
            onClick={() => {
              setError('');
              setWantsSignIn(true);
            }}
          >
            {translate(mode === 'guest' ? 'join.haveAccount' : 'join.signInWithAccount')}
          </button>
        </>
      )}

      {mode === 'auth' && (
        <SignInForm
          initialStep={path === '/create' ? 'register' : 'login'}
          avatar={avatar}
          selfRegister={registersItself}
          onComplete={() => {
            void rerunBootstrap();
          }}
          footer={
            openJoin && invite === '' && path !== '/create' ? (
              <button
                type="button"
                className="link-button"
                onClick={() => {
                  setWantsSignIn(false);
                }}
              >
                {translate('join.withoutAccount')}
              </button>
            ) : null
          }
        />
      )}

      <p className="form-error" role="alert">
        {error}
      </p>
    </main>
  );
}
