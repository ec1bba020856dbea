// The hub pages (release notes, guides, achievements, collection, profile,
// team), shown over the office or alone. Their content comes with the hub.
import { sendPageEvent } from '../events/pageEvents';
import { translate } from '../i18n/locale';
import { appStore } from '../store';
import { EmptyState } from '../ui/EmptyState';

export interface HubProps {
  readonly path: string;
  // Shown alone, without the office behind it (not signed in, or the office deferred).
  readonly alone: boolean;
  readonly signedIn: boolean;
}

export default function Hub({ path, alone, signedIn }: HubProps) {
  return (
    <section className={alone ? 'hub hub-alone' : 'hub'} aria-label={translate('xp.title')} data-hub-path={path}>
      <header className="hub-header">
        <h1>{translate('xp.title')}</h1>
        {signedIn && (
          <button
            type="button"
            className="button"
            onClick={() => {
              sendPageEvent('zarn:office');
            }}
          >
            {translate('xp.backToOffice')}
          </button>
        )}
      </header>
      <EmptyState text={translate('xp.unavailable')} />
      {!signedIn && (
        <p className="hub-sign-in">
          {translate('xp.signInToUse')}{' '}
          <button
            type="button"
            className="button primary"
            onClick={() => {
              appStore.patch({ authPrompt: { reason: 'needed' } });
            }}
          >
            {translate('auth.signIn')}
          </button>
        </p>
      )}
    </section>
  );
}
