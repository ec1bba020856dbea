import { useStore } from '../store';

export function Toast() {
  const toast = useStore((state) => state.toast);
  return (
    <div className="toast-region" role="status" aria-live="polite">
      {toast !== '' && <div className="toast">{toast}</div>}
    </div>
  );
}
