// The page hooks of the DiagnosticsLog: errors, rejections, network and
// visibility changes, page hide, long tasks, and a 15 s watchdog that notices
// a frozen event loop, a renderer that stopped drawing, and sends the
// heartbeat. Installed once, at page start.
import type { DiagnosticEvent } from './records';

// The page context merged into every record.
export type DiagnosticContext = () => Readonly<Record<string, unknown>>;

// What the hooks do with the log (the DiagnosticsLog).
export interface HookedLog {
  configure(context: DiagnosticContext, allowed: () => boolean): void;
  now(): number;
  record(event: DiagnosticEvent, fields?: Readonly<Record<string, unknown>>): boolean;
  recordError(event: DiagnosticEvent, error: unknown, fields?: Readonly<Record<string, unknown>>): boolean;
  flush(beacon?: boolean): Promise<void>;
}

export const WATCHDOG_MS = 15_000;
// The watchdog itself came this much too late: the event loop was stuck.
export const LATE_TIMER_MS = 30_000;
export const LONG_TASK_MS = 2000;
export const STALL_EVERY_MS = 60_000;
export const HEARTBEAT_EVERY_MS = 60_000;
export const STILL_TICKS = 3;

export interface InstallOptions {
  readonly context: DiagnosticContext;
  // A signed-in or guest user is known.
  readonly allowed: () => boolean;
  // The renderer's frame counter; undefined while no renderer draws.
  readonly frames: () => number | undefined;
  // The office is shown.
  readonly playing: () => boolean;
}

type Target = Pick<EventTarget, 'addEventListener' | 'removeEventListener'>;

export interface DiagnosticsPage {
  readonly win: Target;
  readonly doc: Target & { readonly visibilityState: DocumentVisibilityState };
  // Calls back with the duration of each long task; returns the disconnect.
  observeLongTasks(listener: (ms: number) => void): () => void;
}

export function browserDiagnosticsPage(): DiagnosticsPage {
  return {
    win: window,
    doc: document,
    observeLongTasks(listener) {
      if (typeof PerformanceObserver === 'undefined' || !PerformanceObserver.supportedEntryTypes.includes('longtask')) {
        return () => undefined;
      }
      const observer = new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) listener(entry.duration);
      });
      observer.observe({ type: 'longtask', buffered: false });
      return () => {
        observer.disconnect();
      };
    },
  };
}

export function installHooks(log: HookedLog, options: InstallOptions, page: DiagnosticsPage): () => void {
  log.configure(options.context, options.allowed);
  const now = () => log.now();
  const visible = () => page.doc.visibilityState === 'visible';
  let lastLoopStall = -Infinity;
  let lastRenderStall = -Infinity;
  let lastHeartbeat = -Infinity;

  const loopStall = (ms: number) => {
    const at = now();
    if (at - lastLoopStall < STALL_EVERY_MS) return;
    if (log.record('loop_stall', { ms })) lastLoopStall = at;
  };

  log.record('boot');
  const listeners: [Target, string, (event: Event) => void][] = [
    [
      page.win,
      'error',
      (event) => {
        const error = event as ErrorEvent;
        log.recordError('js_error', error.error, { line: error.lineno, column: error.colno });
      },
    ],
    [
      page.win,
      'unhandledrejection',
      (event) => {
        log.recordError('rejection', (event as PromiseRejectionEvent).reason);
      },
    ],
    [
      page.win,
      'online',
      () => {
        log.record('network', { online: 1 });
        void log.flush();
      },
    ],
    [
      page.win,
      'offline',
      () => {
        log.record('network', { online: 0 });
      },
    ],
    [
      page.win,
      'pagehide',
      () => {
        log.record('page_hide');
        void log.flush(true);
      },
    ],
    [
      page.doc,
      'visibilitychange',
      () => {
        const shown = visible();
        log.record('visibility', { visible: shown ? 1 : 0 });
        void log.flush(!shown);
      },
    ],
  ];
  for (const [target, type, listener] of listeners) target.addEventListener(type, listener);

  const stopObserving = page.observeLongTasks((ms) => {
    if (ms >= LONG_TASK_MS && visible()) loopStall(ms);
  });

  let lastTick = now();
  let lastFrames: number | undefined;
  let stillTicks = 0;
  const timer = setInterval(() => {
    const at = now();
    const gap = at - lastTick;
    lastTick = at;
    const shown = visible();
    if (shown && gap - WATCHDOG_MS > LATE_TIMER_MS) loopStall(gap - WATCHDOG_MS);

    const allowed = safe(options.allowed);
    const frames = safe(options.frames);
    if (shown && allowed && safe(options.playing) && frames !== undefined && frames === lastFrames) {
      stillTicks += 1;
      if (stillTicks >= STILL_TICKS && at - lastRenderStall >= STALL_EVERY_MS && log.record('render_stall')) lastRenderStall = at;
    } else {
      stillTicks = 0;
    }
    lastFrames = frames;

    if (allowed && at - lastHeartbeat >= HEARTBEAT_EVERY_MS && log.record('heartbeat')) lastHeartbeat = at;
    void log.flush();
  }, WATCHDOG_MS);

  return () => {
    clearInterval(timer);
    stopObserving();
    for (const [target, type, listener] of listeners) target.removeEventListener(type, listener);
  };
}

function safe<T>(read: () => T): T | undefined {
  try {
    return read();
  } catch {
    return undefined;
  }
}
