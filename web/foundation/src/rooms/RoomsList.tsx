// The rooms and zones of the office as a list, so that every place can be
// reached without the map: walk there, see who is there and whether it is
// locked, and knock when standing at a locked room's door.
import { localizeAreaName, translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';
import { EmptyState } from '../ui/EmptyState';

export interface RoomsListActions {
  walkToArea(areaIndex: number): boolean;
  knock(areaIndex: number): boolean;
}

export function RoomsList({ store, actions }: { readonly store: AppStore; readonly actions: RoomsListActions }) {
  const areas = useStoreOf(store, (state) => state.areas);
  const counts = useStoreOf(store, (state) => state.areaCounts);
  const locked = useStoreOf(store, (state) => state.locked);
  const here = useStoreOf(store, (state) => state.currentAreaIndex);
  const knockable = useStoreOf(store, (state) => state.knockable);
  const titleId = 'rooms-list-title';
  return (
    <section className="rooms-list" aria-labelledby={titleId}>
      <h3 id={titleId}>{translate('rooms.title')}</h3>
      {areas.length === 0 ? (
        <EmptyState text={translate('rooms.none')} />
      ) : (
        <ul>
          {areas.map((area, index) => {
            const name = localizeAreaName(area.name);
            const count = counts[index] ?? 0;
            return (
              <li key={area.id} className="room-row">
                <span className="room-name">{name}</span>
                <span className="room-facts">
                  {index === here && <span className="room-here">{translate('rooms.youAreHere')}</span>}
                  {locked.includes(index) && <span className="room-locked">{translate('rooms.locked')}</span>}
                  {count > 0 && <span>{translate('rooms.here', { n: count })}</span>}
                </span>
                <span className="row-actions">
                  {index !== here && (
                    <button
                      type="button"
                      className="button small"
                      aria-label={translate('rooms.walkTo', { area: name })}
                      onClick={() => {
                        actions.walkToArea(index);
                      }}
                    >
                      {translate('rooms.walk')}
                    </button>
                  )}
                  {index === knockable && (
                    <button
                      type="button"
                      className="button small"
                      aria-label={translate('rooms.knockOn', { area: name })}
                      onClick={() => {
                        actions.knock(index);
                      }}
                    >
                      {translate('rooms.knock')}
                    </button>
                  )}
                </span>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
