// The office socket: upgrades of /ws on the HTTP server go to the realtime
// side (src/realtime), which authenticates them by the session cookie.
import type { Server } from 'node:http';
import { Realtime } from '../realtime/realtime';
import type { ServiceContext } from '../server';

export function attachRealtime(server: Server, context: ServiceContext): Realtime {
  const realtime = new Realtime(context);
  server.on('upgrade', (req, socket, head: Buffer) => {
    realtime.upgrade(req, socket, head);
  });
  return realtime;
}
