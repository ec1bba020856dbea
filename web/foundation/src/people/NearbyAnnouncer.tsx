// A live region that tells a screen reader, in the page's language, who
// comes near the member and who moves away. Changes while the office is not
// ready (greeting, reconnecting, leaving) are taken in silently, so entering
// or leaving does not read out the whole room.
import { useEffect, useRef, useState } from 'react';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';
import { nearChanges } from './proximity';

export function NearbyAnnouncer({ store }: { readonly store: AppStore }) {
  const near = useStoreOf(store, (state) => state.near);
  const ready = useStoreOf(store, (state) => state.ready);
  const before = useRef<readonly number[]>(near);
  // Names of people once seen, for someone who left the office as they moved away.
  const names = useRef(new Map<number, string>());
  // Each announcement is a new node, so the same words said twice are read twice.
  const [said, setSaid] = useState({ text: '', n: 0 });

  useEffect(() => {
    const { roster } = store.get();
    for (const [id, person] of roster) names.current.set(id, person.n);
    const { came, left } = nearChanges(before.current, near);
    before.current = near;
    if (!ready || (came.length === 0 && left.length === 0)) return;
    const name = (id: number) => names.current.get(id) ?? roster.get(id)?.n ?? '';
    const lines = [
      ...came.filter((id) => name(id) !== '').map((id) => translate('near.came', { name: name(id) })),
      ...left.filter((id) => name(id) !== '').map((id) => translate('near.left', { name: name(id) })),
    ];
    if (lines.length > 0) setSaid((last) => ({ text: lines.join(' '), n: last.n + 1 }));
  }, [near, ready, store]);

  return (
    <div className="visually-hidden" role="status" aria-live="polite" aria-atomic="true" data-nearby-announcer="">
      <span key={said.n}>{said.text}</span>
    </div>
  );
}
