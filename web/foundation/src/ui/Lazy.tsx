// Shows a lazily loaded part; if its files cannot be loaded the user is told
// instead of the page breaking.
import { Component, Suspense, type ReactNode } from 'react';
import { translate } from '../i18n/locale';

interface BoundaryProps {
  readonly children: ReactNode;
  readonly onClose?: () => void;
}

class LoadBoundary extends Component<BoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    const { onClose } = this.props;
    return (
      <div className="load-failed" role="alert">
        <p>{translate('app.loadFailed')}</p>
        {onClose && (
          <button type="button" className="button" onClick={onClose}>
            {translate('common.close')}
          </button>
        )}
      </div>
    );
  }
}

export function Lazy({ children, onClose }: BoundaryProps) {
  return (
    <LoadBoundary {...(onClose ? { onClose } : {})}>
      <Suspense fallback={null}>{children}</Suspense>
    </LoadBoundary>
  );
}
