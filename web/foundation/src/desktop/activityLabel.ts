// The name of an app as the member reads it: product names stand as they
// are, the two generic kinds are said in the page's language.
import { translate } from '../i18n/locale';
import type { ActivityEntry } from './activityCatalogue';

export function activityLabel(entry: ActivityEntry): string {
  if (entry.id === 'browser') return translate('desktop.app.browser');
  if (entry.id === 'terminal') return translate('desktop.app.terminal');
  return entry.label;
}
