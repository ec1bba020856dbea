// The page's environment for the RealtimeSocket: the socket address of the
// current space, the browser's WebSocket and clocks, and the DiagnosticsLog.
import type { DiagnosticsLog } from '../diagnostics/DiagnosticsLog';
import type { SocketEnv } from './RealtimeSocket';
import { socketUrl } from './socketUrl';

export function pageSocketEnv(log: DiagnosticsLog, query: () => URLSearchParams): SocketEnv {
  return {
    url: () => socketUrl(window.location, query(), log.id),
    open: (url) => new WebSocket(url),
    now: () => Date.now(),
    monotonic: () => performance.now(),
    random: () => Math.random(),
    diagnostics: {
      record: (event, data) => {
        log.record(event, data);
      },
      recordError: (event, error) => {
        log.recordError(event, error);
      },
    },
  };
}
