// The administrators' invitation form: a role, a number of uses and a
// validity in hours, through the same endpoint as guest links.
import { useRef, useState, type SubmitEvent } from 'react';
import type { Role } from '@zarn/contract';
import { translate } from '../i18n/locale';
import { copyText, createInviteLink, MAX_HOURS, MAX_USES, type Clipboard } from './invites';
import { LinkField } from './InviteDialog';

const ROLES: readonly (readonly [Role, 'invite.role.member' | 'invite.role.guest' | 'invite.role.admin'])[] = [
  ['member', 'invite.role.member'],
  ['guest', 'invite.role.guest'],
  ['admin', 'invite.role.admin'],
];

function wholeNumberIn(text: string, max: number): number | null {
  if (!/^[0-9]{1,6}$/u.test(text)) return null;
  const value = Number(text);
  return value >= 1 && value <= max ? value : null;
}

export function AdminInvites({ clipboard }: { readonly clipboard?: Clipboard }) {
  const [role, setRole] = useState<Role>('member');
  const [uses, setUses] = useState('1');
  const [hours, setHours] = useState('24');
  const [link, setLink] = useState('');
  const [status, setStatus] = useState('');
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const maxUses = wholeNumberIn(uses, MAX_USES);
  const validHours = wholeNumberIn(hours, MAX_HOURS);

  const onSubmit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (running.current || maxUses === null || validHours === null) return;
    running.current = true;
    setBusy(true);
    setStatus('');
    void (async () => {
      const made = await createInviteLink({ role, maxUses, hours: validHours });
      if (made === null) {
        setLink('');
        setStatus(translate('invite.createFailed'));
      } else {
        setLink(made);
        setStatus(translate((await copyText(made, clipboard)) ? 'invite.copied' : 'invite.copyFailed'));
      }
      running.current = false;
      setBusy(false);
    })();
  };

  return (
    <section className="admin-invites" aria-labelledby="admin-invites-title">
      <h3 id="admin-invites-title">{translate('invite.title')}</h3>
      <form onSubmit={onSubmit} noValidate>
        <label className="field">
          <span>{translate('invite.role')}</span>
          <select
            value={role}
            disabled={busy}
            onChange={(event) => {
              setRole(event.target.value as Role);
            }}
          >
            {ROLES.map(([value, label]) => (
              <option key={value} value={value}>
                {translate(label)}
              </option>
            ))}
          </select>
        </label>
        <label className="field">
          <span>{translate('invite.uses')}</span>
          <input
            type="number"
            min={1}
            max={MAX_USES}
            step={1}
            value={uses}
            disabled={busy}
            aria-invalid={maxUses === null}
            onChange={(event) => {
              setUses(event.target.value);
            }}
          />
        </label>
        <label className="field">
          <span>{translate('invite.hours')}</span>
          <input
            type="number"
            min={1}
            max={MAX_HOURS}
            step={1}
            value={hours}
            disabled={busy}
            aria-invalid={validHours === null}
            onChange={(event) => {
              setHours(event.target.value);
            }}
          />
        </label>
        <button type="submit" className="button primary" disabled={busy || maxUses === null || validHours === null}>
          {translate('invite.create')}
        </button>
      </form>
      <p role="status" aria-live="polite">
        {status}
      </p>
      {link !== '' && <LinkField link={link} />}
    </section>
  );
}
