// The member's own presence status.
import type { Status } from '@zarn/contract';
import { useId } from 'react';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';
import { STATUSES } from './senders';

export interface StatusActions {
  setStatus(status: Status): boolean;
}

const STATUS_KEYS = {
  available: 'status.available',
  busy: 'status.busy',
  away: 'status.away',
  invisible: 'status.invisible',
} as const satisfies Record<Status, string>;

export function StatusPicker({ store, actions }: { readonly store: AppStore; readonly actions: StatusActions }) {
  const status = useStoreOf(store, (state) => state.status);
  const id = useId();
  return (
    <div className="status-picker">
      <label htmlFor={id}>{translate('status.label')}</label>
      <select
        id={id}
        value={status}
        data-status={status}
        onChange={(event) => {
          const chosen = STATUSES.find((s) => s === event.target.value);
          if (chosen) actions.setStatus(chosen);
        }}
      >
        {STATUSES.map((s) => (
          <option key={s} value={s}>
            {translate(STATUS_KEYS[s])}
          </option>
        ))}
      </select>
    </div>
  );
}
