// The place of the entry screen: the account flows provide the real screen; until
// they do, the page says that signing in is not available.
import { createElement } from 'react';
import { translate } from '../i18n/locale';
import { slot } from '../slots';
import { useStore } from '../store';
import { EmptyState } from './EmptyState';

export function EntrySlot() {
  const notice = useStore((state) => state.notice);
  const Screen = slot('entryScreen');
  // Provided once at start-up, so it is the same component on every render.
  if (Screen) return createElement(Screen);
  return (
    <main className="entry" aria-labelledby="entry-title">
      <h1 id="entry-title" className="entry-title">
        {translate('join.title')}
      </h1>
      {notice !== '' && (
        <p className="entry-notice" role="status">
          {notice}
        </p>
      )}
      <EmptyState text={translate('join.unavailable')} />
    </main>
  );
}
