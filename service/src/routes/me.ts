// GET /api/me: who the caller is. There are no accounts yet, so every caller
// is signed out.
import { sendJson } from '../http';
import type { RouteModule } from '../server';

export const meRoutes: RouteModule = (router) => {
  router.get('/api/me', ({ res }) => {
    sendJson(res, 200, { authenticated: false });
  });
};
