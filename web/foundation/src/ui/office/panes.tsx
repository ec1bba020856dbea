// The sidebar panes. Each feature fills its own pane; until then a pane
// shows what it is for and that it is not available yet.
import { useMemo, useState, type Ref } from 'react';
import { ActivityBadge } from '../../desktop/ActivityBadge';
import { translate } from '../../i18n/locale';
import type { MessageKey } from '../../i18n/keys';
import { PersonActions } from '../../people/PersonActions';
import { StatusPicker } from '../../people/StatusPicker';
import { RoomsList } from '../../rooms/RoomsList';
import { officeSession } from '../../session';
import { appStore, useStore } from '../../store';
import { EmptyState } from '../EmptyState';

export const PANES = ['people', 'call', 'chat', 'together', 'music', 'boards', 'materials', 'recordings', 'game'] as const;
export type PaneName = (typeof PANES)[number];

export const PANE_TITLES: Readonly<Record<PaneName, MessageKey>> = {
  people: 'pane.people',
  call: 'pane.call',
  chat: 'pane.chat',
  together: 'pane.together',
  music: 'pane.music',
  boards: 'pane.boards',
  materials: 'pane.materials',
  recordings: 'pane.recordings',
  game: 'pane.game',
};

const PANE_EMPTY: Readonly<Record<Exclude<PaneName, 'people'>, MessageKey>> = {
  call: 'pane.call.unavailable',
  chat: 'pane.chat.unavailable',
  together: 'pane.together.unavailable',
  music: 'pane.music.unavailable',
  boards: 'pane.boards.unavailable',
  materials: 'pane.materials.unavailable',
  recordings: 'pane.recordings.unavailable',
  game: 'pane.game.unavailable',
};

// The own status, the people in the office from the roster with a search
// box (Ctrl+F) and what one can do with each, and the list of rooms.
function PeoplePane({ searchRef }: { readonly searchRef: Ref<HTMLInputElement> }) {
  const roster = useStore((state) => state.roster);
  const meId = useStore((state) => state.meId);
  const [query, setQuery] = useState('');
  const people = useMemo(() => {
    const needle = query.trim().toLocaleLowerCase();
    return [...roster.values()]
      .filter((person) => person.g === undefined && (needle === '' || person.n.toLocaleLowerCase().includes(needle)))
      .sort((a, b) => a.n.localeCompare(b.n));
  }, [roster, query]);
  return (
    <>
      <StatusPicker store={appStore} actions={officeSession} />
      <input
        ref={searchRef}
        type="search"
        className="pane-search"
        aria-label={translate('people.search')}
        placeholder={translate('people.search')}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
        }}
      />
      {people.length === 0 ? (
        <EmptyState text={translate(roster.size === 0 ? 'people.empty' : 'people.noMatch')} />
      ) : (
        <ul className="people-list">
          {people.map((person) => (
            <li key={person.id}>
              <span className="person-name">{person.n}</span>
              <ActivityBadge app={person.app} />
              {person.id === meId ? (
                <span className="person-you">({translate('people.you')})</span>
              ) : (
                <PersonActions id={person.id} name={person.n} actions={officeSession} />
              )}
            </li>
          ))}
        </ul>
      )}
      <RoomsList store={appStore} actions={officeSession} />
    </>
  );
}

export function Pane({
  name,
  onClose,
  searchRef,
}: {
  readonly name: PaneName;
  readonly onClose: () => void;
  readonly searchRef: Ref<HTMLInputElement>;
}) {
  const titleId = `pane-title-${name}`;
  return (
    <section className="pane" aria-labelledby={titleId} data-pane={name}>
      <header className="pane-header">
        <h2 id={titleId}>{translate(PANE_TITLES[name])}</h2>
        <button type="button" className="icon-button" aria-label={translate('pane.close')} onClick={onClose}>
          ×
        </button>
      </header>
      <div className="pane-body">
        {name === 'people' ? <PeoplePane searchRef={searchRef} /> : <EmptyState text={translate(PANE_EMPTY[name])} />}
      </div>
    </section>
  );
}
