import { translate } from '../i18n/locale';
import { useStore } from '../store';

// While the office is not ready and another tab took the session over, the
// loading screen becomes the alert that offers to take it back.
export function LoadingScreen({ overlay = false }: { readonly overlay?: boolean }) {
  const conn = useStore((state) => state.conn);
  const ready = useStore((state) => state.ready);
  if (conn === 'replaced' && !ready) {
    return (
      <div className={overlay ? 'loading loading-overlay' : 'loading'} role="alert">
        <p>{translate('conn.replaced')}</p>
        <button
          type="button"
          className="button primary"
          onClick={() => {
            window.location.reload();
          }}
        >
          {translate('conn.openHere')}
        </button>
      </div>
    );
  }
  return (
    <div className={overlay ? 'loading loading-overlay' : 'loading'} role="status" aria-live="polite" aria-busy="true">
      <span className="loading-spinner" aria-hidden="true" />
      <p>{translate('boot.loading')}</p>
    </div>
  );
}
