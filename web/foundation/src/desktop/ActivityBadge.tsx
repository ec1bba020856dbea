// The foreground app a person shares, shown beside their name.
import { translate } from '../i18n/locale';
import { activityEntry, hideBrokenIcon } from './activityCatalogue';
import { activityLabel } from './activityLabel';

export function ActivityBadge({ app }: { readonly app: string | undefined }) {
  const entry = activityEntry(app);
  if (!entry) return null;
  const name = activityLabel(entry);
  const label = translate('desktop.activity', { app: name });
  return (
    <span className="activity-badge" data-activity={entry.id} title={label}>
      <img src={entry.icon} alt="" width={14} height={14} onError={hideBrokenIcon} />
      <span className="activity-name">{name}</span>
    </span>
  );
}
