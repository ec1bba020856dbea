// Development pages show secrets (codes, consent forms). They answer only
// requests that come from this machine and name it as the host, so that a
// web page whose name resolves to 127.0.0.1 (DNS rebinding) cannot read them.
import type { IncomingMessage } from 'node:http';

const LOOPBACK_HOST = /^(?:127\.0\.0\.1|localhost|\[::1\])(?::[0-9]{1,5})?$/u;
const LOOPBACK_ADDRESS = new Set(['127.0.0.1', '::1', '::ffff:127.0.0.1']);

export function fromThisMachine(req: IncomingMessage): boolean {
  return LOOPBACK_HOST.test(req.headers.host ?? '') && LOOPBACK_ADDRESS.has(req.socket.remoteAddress ?? '');
}
