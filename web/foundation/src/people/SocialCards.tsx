// What the office shows when someone reaches out: the request to follow a
// person who offers to show the member around, and the card of a wave with
// its answers. The session puts both into the store and clears the wave card
// after its time; these views only show them and send the member's answer.
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';
import { translate } from '../i18n/locale';
import { Dialog } from '../ui/Dialog';

export interface SocialActions {
  follow(id: number): boolean;
  wave(id: number): boolean;
  goToPerson(id: number): boolean;
}

function personOf(record: Readonly<Record<string, unknown>> | null): { id: number; name: string } | null {
  if (record === null) return null;
  const id = typeof record['id'] === 'number' ? record['id'] : 0;
  const name = typeof record['name'] === 'string' ? record['name'] : '';
  return id > 0 ? { id, name } : null;
}

export function LeadRequestDialog({ store, actions }: { readonly store: AppStore; readonly actions: SocialActions }) {
  const person = personOf(useStoreOf(store, (state) => state.leadRequest));
  if (person === null) return null;
  const close = () => {
    store.patch({ leadRequest: null });
  };
  return (
    <Dialog title={translate('lead.request', { name: person.name })} onClose={close}>
      <div className="dialog-actions">
        <button
          type="button"
          className="button primary"
          onClick={() => {
            actions.follow(person.id);
            close();
          }}
        >
          {translate('lead.follow')}
        </button>
        <button type="button" className="button" onClick={close}>
          {translate('lead.notNow')}
        </button>
      </div>
    </Dialog>
  );
}

export function WaveCard({ store, actions }: { readonly store: AppStore; readonly actions: SocialActions }) {
  const person = personOf(useStoreOf(store, (state) => state.wave));
  if (person === null) return null;
  const close = () => {
    store.patch({ wave: null });
  };
  const answer = (act: (id: number) => boolean) => () => {
    act(person.id);
    close();
  };
  return (
    <section className="wave-card" role="status" aria-label={translate('wave.incoming', { name: person.name })}>
      <p>{translate('wave.incoming', { name: person.name })}</p>
      <div className="dialog-actions">
        <button type="button" className="button primary" onClick={answer((id) => actions.wave(id))}>
          {translate('wave.back')}
        </button>
        <button type="button" className="button" onClick={answer((id) => actions.goToPerson(id))}>
          {translate('wave.walkTo')}
        </button>
        <button type="button" className="button icon" aria-label={translate('wave.dismiss')} onClick={close}>
          ×
        </button>
      </div>
    </section>
  );
}
