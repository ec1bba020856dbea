// The controls over the map that come and go with where the member is: the
// knock offer, the room's lock, following someone, the object nearby.
import { FollowBanner } from '../../movement/FollowBanner';
import { NearbyHint } from '../../movement/NearbyHint';
import { KnockOffer } from '../../rooms/KnockViews';
import { LockToggle } from '../../rooms/LockToggle';
import { translate } from '../../i18n/locale';
import { officeSession } from '../../session';
import { appStore } from '../../store';

export function OfficeControls() {
  return (
    <div className="office-controls" role="group" aria-label={translate('office.controls')}>
      <FollowBanner store={appStore} actions={officeSession} />
      <KnockOffer store={appStore} actions={officeSession} />
      <LockToggle store={appStore} actions={officeSession} />
      <NearbyHint store={appStore} actions={officeSession} />
    </div>
  );
}
