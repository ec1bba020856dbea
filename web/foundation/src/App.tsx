import { useEffect, useState } from 'react';
import { readMe, type MeState } from './me';

type BootState = { readonly status: 'loading' } | MeState;

function statusText(state: BootState): string {
  switch (state.status) {
    case 'loading':
      return 'Loading';
    case 'signed-out':
      return 'Not signed in';
    case 'signed-in':
      return 'Signed in';
    case 'unavailable':
      return 'The service could not be reached.';
  }
}

export function App() {
  const [state, setState] = useState<BootState>({ status: 'loading' });

  useEffect(() => {
    const controller = new AbortController();
    void readMe((input, init) => window.fetch(input, init), window.location.origin, controller.signal).then(
      (result) => {
        if (controller.signal.aborted) return;
        if (result.status === 'unavailable') console.warn('GET /api/me:', result.reason);
        setState(result);
      },
    );
    return () => {
      controller.abort();
    };
  }, []);

  return (
    <main className="boot" aria-busy={state.status === 'loading'}>
      <h1 className="boot-name">Zarn</h1>
      <p className="boot-status" role="status" aria-live="polite">
        {statusText(state)}
      </p>
    </main>
  );
}
