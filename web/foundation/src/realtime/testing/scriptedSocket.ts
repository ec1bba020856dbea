// A WebSocket stand-in for tests: the test plays the service (open, frames,
// close) and reads what the page sent.
import type { SocketLike } from '../RealtimeSocket';

export class ScriptedSocket implements SocketLike {
  readyState = 0;
  binaryType: BinaryType = 'blob';
  onopen: ((event: Event) => void) | null = null;
  onmessage: ((event: MessageEvent) => void) | null = null;
  onclose: ((event: CloseEvent) => void) | null = null;
  onerror: ((event: Event) => void) | null = null;
  readonly sent: string[] = [];
  closedWith: { code?: number; reason?: string } | null = null;

  // `autoPong`: the service answers every ping at once (long tests).
  constructor(
    readonly url: string,
    private readonly autoPong = false,
  ) {}

  send(data: string): void {
    if (this.readyState !== 1) throw new Error('not open');
    this.sent.push(data);
    if (this.autoPong) {
      const message = JSON.parse(data) as Record<string, unknown>;
      if (message['t'] === 'ping') this.message({ t: 'pong', c: message['c'] });
    }
  }

  // The page closing: the close event comes when the test calls `closed`.
  close(code?: number, reason?: string): void {
    if (this.closedWith) return;
    this.closedWith = { ...(code !== undefined ? { code } : {}), ...(reason !== undefined ? { reason } : {}) };
    this.readyState = 2;
  }

  // ---- the service's side ----

  open(): void {
    this.readyState = 1;
    this.onopen?.({ type: 'open' } as Event);
  }

  receive(data: unknown): void {
    this.onmessage?.({ type: 'message', data } as MessageEvent);
  }

  message(message: Readonly<Record<string, unknown>>): void {
    this.receive(JSON.stringify(message));
  }

  closed(code: number, reason = ''): void {
    this.readyState = 3;
    this.onclose?.({ type: 'close', code, reason } as CloseEvent);
  }

  error(): void {
    this.onerror?.({ type: 'error' } as Event);
  }

  // Parsed messages the page sent.
  messages(): Record<string, unknown>[] {
    return this.sent.map((text) => JSON.parse(text) as Record<string, unknown>);
  }

  tags(): string[] {
    return this.messages().map((message) => String(message['t']));
  }
}

// Opens ScriptedSockets and keeps them in order.
export class SocketScript {
  readonly sockets: ScriptedSocket[] = [];

  constructor(private readonly autoPong = false) {}

  readonly open = (url: string): ScriptedSocket => {
    const socket = new ScriptedSocket(url, this.autoPong);
    this.sockets.push(socket);
    return socket;
  };

  get last(): ScriptedSocket {
    const socket = this.sockets.at(-1);
    if (!socket) throw new Error('no socket was opened');
    return socket;
  }
}
