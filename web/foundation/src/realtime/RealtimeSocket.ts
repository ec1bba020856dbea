// The office's one WebSocket: JSON text frames, a heartbeat that measures the
// round trip and notices a half-open link, reconnects with jittered backoff,
// and the service's close codes (4001 replaced by another tab, 4003 evicted).
// Every callback first checks that its socket is still the current one, so
// events of a socket that `connect()` replaced are ignored.
import { isPlainObject } from '@zarn/contract';
import { BACKOFF_AFTER_STALL_MS, BACKOFF_START_MS, jitteredDelay, nextBackoff } from './backoff';

export type SocketState = 'connecting' | 'open' | 'reconnecting' | 'replaced';

export const HEARTBEAT_MS = 5000;
// A tick this late was throttled (background tab): it may not declare a stall.
export const THROTTLED_TICK_MS = 10_000;
export const SILENCE_MS = 30_000;
export const CLOSE_REPLACED = 4001;
export const CLOSE_EVICTED = 4003;
export const GUEST_PASS_REASON = 'guest pass expired';

const OPEN = 1;

// The part of a WebSocket this class uses.
export interface SocketLike {
  readonly readyState: number;
  binaryType: BinaryType;
  onopen: ((event: Event) => void) | null;
  onmessage: ((event: MessageEvent) => void) | null;
  onclose: ((event: CloseEvent) => void) | null;
  onerror: ((event: Event) => void) | null;
  send(data: string): void;
  close(code?: number, reason?: string): void;
}

export type SocketEvent = 'ws_connect' | 'ws_open' | 'ws_close' | 'ws_stop' | 'ws_stalled' | 'js_error';

export interface SocketDiagnostics {
  record(event: SocketEvent, data?: Readonly<Record<string, number>>): void;
  recordError(event: 'js_error', error: unknown): void;
}

export interface SocketEnv {
  // Built anew for every attempt: the door origin is handed out only once.
  url(): string;
  open(url: string): SocketLike;
  // Wall clock (liveness) and the monotonic clock (round trip).
  now(): number;
  monotonic(): number;
  random(): number;
  diagnostics: SocketDiagnostics;
}

export type RealtimeMessage = { readonly t: string } & Readonly<Record<string, unknown>>;

function isMessage(value: unknown): value is RealtimeMessage {
  return isPlainObject(value) && typeof value['t'] === 'string';
}

export class RealtimeSocket {
  ws: SocketLike | null = null;
  backoff = BACKOFF_START_MS;
  stopped = false;
  pingTimer: ReturnType<typeof setInterval> | undefined;
  retryTimer: ReturnType<typeof setTimeout> | undefined;
  lastReceived = 0;
  awaitingHeartbeat = false;
  heartbeatAt = 0;
  rtt = 0;

  // `env`: the page's (pageSocketEnv) or a test's script; pass undefined
  // for `onEvicted` to ignore evictions.
  constructor(
    readonly onMsg: (message: RealtimeMessage) => void,
    readonly onState: (state: SocketState) => void,
    readonly onEvicted: (guestPassExpired: boolean) => void = () => undefined,
    private readonly env: SocketEnv,
  ) {}

  connect(): void {
    this.clearTimers();
    this.awaitingHeartbeat = false;
    const previous = this.ws;
    // Detached first, so that its close event finds it is no longer current.
    this.ws = null;
    if (previous) {
      detach(previous);
      try {
        previous.close();
      } catch {
        // A socket that cannot even close is gone anyway.
      }
    }
    this.stopped = false;
    this.onState(this.backoff > BACKOFF_START_MS ? 'reconnecting' : 'connecting');
    const url = this.env.url();
    this.env.diagnostics.record('ws_connect');
    let ws: SocketLike;
    try {
      ws = this.env.open(url);
    } catch (error) {
      // A refused address (never expected for our own origin): retry like a close.
      this.env.diagnostics.recordError('js_error', error);
      this.scheduleRetry(null);
      return;
    }
    this.ws = ws;
    ws.binaryType = 'arraybuffer';
    ws.onopen = () => {
      this.onOpen(ws);
    };
    ws.onmessage = (event) => {
      this.onFrame(ws, event);
    };
    ws.onclose = (event) => {
      this.onClose(ws, event.code, event.reason);
    };
    ws.onerror = () => {
      // Browsers follow an error with a close; closing makes sure of it.
      if (this.ws !== ws) return;
      try {
        ws.close();
      } catch {
        // Already closing.
      }
    };
  }

  // Sends now or never: there is no queue. What must survive a reconnect is
  // re-sent after the next "hello".
  send(message: object): boolean {
    const ws = this.ws;
    if (!ws || ws.readyState !== OPEN) return false;
    try {
      ws.send(JSON.stringify(message));
      return true;
    } catch {
      return false;
    }
  }

  close(): void {
    this.env.diagnostics.record('ws_stop');
    this.stopped = true;
    this.clearTimers();
    const ws = this.ws;
    if (!ws) return;
    try {
      ws.close(1000, 'bye');
    } catch {
      // Nothing more to do for a socket that will not close.
    }
  }

  private clearTimers(): void {
    if (this.retryTimer !== undefined) clearTimeout(this.retryTimer);
    if (this.pingTimer !== undefined) clearInterval(this.pingTimer);
    this.retryTimer = undefined;
    this.pingTimer = undefined;
  }

  private current(ws: SocketLike): boolean {
    return this.ws === ws && !this.stopped;
  }

  private onOpen(ws: SocketLike): void {
    if (!this.current(ws)) return;
    this.backoff = BACKOFF_START_MS;
    const now = this.env.now();
    this.lastReceived = now;
    this.heartbeatAt = now;
    this.awaitingHeartbeat = false;
    this.onState('open');
    this.env.diagnostics.record('ws_open');
    if (this.pingTimer !== undefined) clearInterval(this.pingTimer);
    this.pingTimer = setInterval(() => {
      this.heartbeat(ws);
    }, HEARTBEAT_MS);
  }

  private heartbeat(ws: SocketLike): void {
    if (!this.current(ws) || ws.readyState !== OPEN) return;
    const now = this.env.now();
    if (now - this.heartbeatAt > THROTTLED_TICK_MS) this.awaitingHeartbeat = false;
    this.heartbeatAt = now;
    const silentFor = now - this.lastReceived;
    const silent = silentFor > SILENCE_MS;
    if (silent && this.awaitingHeartbeat) {
      this.env.diagnostics.record('ws_stalled', { ms: silentFor });
      this.backoff = BACKOFF_AFTER_STALL_MS;
      this.connect();
      return;
    }
    this.awaitingHeartbeat = silent;
    this.send({ t: 'ping', c: Math.round(this.env.monotonic()) });
  }

  private onFrame(ws: SocketLike, event: MessageEvent): void {
    if (!this.current(ws)) return;
    this.lastReceived = this.env.now();
    this.awaitingHeartbeat = false;
    const data: unknown = event.data;
    if (typeof data !== 'string') return;
    let message: unknown;
    try {
      message = JSON.parse(data);
    } catch (error) {
      this.env.diagnostics.recordError('js_error', error);
      return;
    }
    if (!isMessage(message)) return;
    if (message.t === 'pong') {
      const c = message['c'];
      if (typeof c === 'number' && Number.isFinite(c)) this.rtt = Math.round(this.env.monotonic()) - c;
      return;
    }
    this.onMsg(message);
  }

  private onClose(ws: SocketLike, code: number, reason: string): void {
    if (this.ws !== ws) return;
    this.env.diagnostics.record('ws_close', { code, intentional: this.stopped ? 1 : 0 });
    if (this.pingTimer !== undefined) clearInterval(this.pingTimer);
    this.pingTimer = undefined;
    if (this.stopped) return;
    if (code === CLOSE_REPLACED) {
      this.onState('replaced');
      return;
    }
    if (code === CLOSE_EVICTED) {
      this.backoff = BACKOFF_START_MS;
      this.onEvicted(reason === GUEST_PASS_REASON);
      return;
    }
    this.scheduleRetry(ws);
  }

  private scheduleRetry(ws: SocketLike | null): void {
    this.onState('reconnecting');
    const delay = jitteredDelay(this.backoff, this.env.random());
    this.backoff = nextBackoff(this.backoff);
    if (this.retryTimer !== undefined) clearTimeout(this.retryTimer);
    this.retryTimer = setTimeout(() => {
      this.retryTimer = undefined;
      if (this.ws === ws && !this.stopped) this.connect();
    }, delay);
  }
}

function detach(ws: SocketLike): void {
  ws.onopen = null;
  ws.onmessage = null;
  ws.onclose = null;
  ws.onerror = null;
}
