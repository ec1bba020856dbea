// The object next to the member (a note, picture, page or whiteboard): a
// button that does what the key X does, opening it.
import type { MessageKey } from '../i18n/keys';
import { translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';

export interface NearbyActions {
  useNearby(): void;
}

const KIND_NAMES: Readonly<Record<string, MessageKey>> = {
  note: 'nearby.note',
  image: 'nearby.image',
  embed: 'nearby.embed',
  whiteboard: 'nearby.whiteboard',
};

export function NearbyHint({ store, actions }: { readonly store: AppStore; readonly actions: NearbyActions }) {
  const nearby = useStoreOf(store, (state) => state.nearby);
  if (nearby === null) return null;
  const kind = KIND_NAMES[nearby.kind];
  const label = nearby.label !== '' ? nearby.label : kind ? translate(kind) : translate('object.title');
  return (
    <button
      type="button"
      className="button office-control nearby-hint"
      aria-keyshortcuts="X"
      onClick={() => {
        actions.useNearby();
      }}
    >
      {translate('nearby.use', { label })} <kbd aria-hidden="true">X</kbd>
    </button>
  );
}
