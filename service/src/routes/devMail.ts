// GET /dev/mail: the local mailbox, newest letter first (?to= filters by
// address). Development mode only.
import { sendJson, sendText } from '../http';
import type { RouteModule } from '../server';
import { fromThisMachine } from './devLoopback';

export const devMailRoutes: RouteModule = (router, { dev, mailbox }) => {
  if (!dev) return;
  router.get('/dev/mail', ({ req, res, query }) => {
    if (!fromThisMachine(req)) {
      sendText(res, 403, 'Forbidden\n');
      return;
    }
    const to = query.get('to')?.trim().toLowerCase();
    const letters = mailbox.letters().filter((letter) => to === undefined || letter.to === to);
    sendJson(res, 200, { letters });
  });
};
