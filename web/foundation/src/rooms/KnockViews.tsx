// Knocking: the offer to knock on the locked room the member stands at, and
// the dialog of someone knocking on the member's room. The world finds the
// room that can be knocked on and the session keeps the knock; these views
// show them and send what the member decides.
import { localizeAreaName, translate } from '../i18n/locale';
import type { AppStore } from '../store/appStore';
import { useStoreOf } from '../store/appStore';
import { Dialog } from '../ui/Dialog';

export interface KnockActions {
  knock(areaIndex: number): boolean;
  answerKnock(id: number, letIn: boolean): boolean;
}

export function KnockOffer({ store, actions }: { readonly store: AppStore; readonly actions: Pick<KnockActions, 'knock'> }) {
  const room = useStoreOf(store, (state) => state.knockable);
  const area = useStoreOf(store, (state) => (room >= 0 ? state.areas[room] : undefined));
  if (room < 0 || area === undefined) return null;
  return (
    <button
      type="button"
      className="button primary office-control knock-offer"
      onClick={() => {
        actions.knock(room);
      }}
    >
      {translate('knock.offer', { area: localizeAreaName(area.name) })}
    </button>
  );
}

export function KnockDialog({ store, actions }: { readonly store: AppStore; readonly actions: Pick<KnockActions, 'answerKnock'> }) {
  const knock = useStoreOf(store, (state) => state.knock);
  if (knock === null) return null;
  const area = localizeAreaName(knock.area);
  // Closing the dialog without an answer declines.
  const answer = (letIn: boolean) => {
    actions.answerKnock(knock.id, letIn);
  };
  return (
    <Dialog
      title={translate('knock.notify', { area })}
      onClose={() => {
        answer(false);
      }}
    >
      <p>{translate('door.request', { name: knock.name, area })}</p>
      <div className="dialog-actions">
        <button
          type="button"
          className="button"
          onClick={() => {
            answer(false);
          }}
        >
          {translate('knock.decline')}
        </button>
        <button
          type="button"
          className="button primary"
          onClick={() => {
            answer(true);
          }}
        >
          {translate('knock.letIn')}
        </button>
      </div>
    </Dialog>
  );
}
