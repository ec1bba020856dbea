// The foreground app a person shares, shown beside their name.
import { translate } from '../i18n/locale';
import { activityEntry } from './activityCatalogue';

export function ActivityBadge({ app }: { readonly app: string | undefined }) {
  const entry = activityEntry(app);
  if (!entry) return null;
  const label = translate('desktop.activity', { app: entry.label });
  return (
    <span className="activity-badge" data-activity={entry.id} title={label}>
      <img src={entry.icon} alt={label} width={14} height={14} />
      <span className="activity-name">{entry.id}</span>
    </span>
  );
}
