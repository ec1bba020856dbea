// Puts the service together: the feature modules' routes on one server
// bound to loopback.
import type { Database } from 'better-sqlite3';
import { Bundle } from './bundle';
import type { LogSink } from './log';
import { assetRoutes } from './routes/assets';
import { devRoutes } from './routes/dev';
import { meRoutes } from './routes/me';
import { shellRoutes } from './routes/shell';
import { listen, Router, type RouteModule, type RunningServer, type ServiceContext } from './server';

// Loopback only: the local service is for this machine's client and tests.
export const HOST = '127.0.0.1';

const ROUTE_MODULES: readonly RouteModule[] = [shellRoutes, assetRoutes, meRoutes, devRoutes];

export interface ServiceOptions {
  readonly port: number;
  readonly bundleDir: string;
  readonly db: Database;
  readonly log: LogSink;
  readonly shellScript?: string | undefined;
}

export function startService(options: ServiceOptions): Promise<RunningServer> {
  const context: ServiceContext = {
    bundle: new Bundle(options.bundleDir),
    db: options.db,
    log: options.log,
    shellScript: options.shellScript,
  };
  const router = new Router();
  for (const register of ROUTE_MODULES) register(router, context);
  return listen(router, options.log, { host: HOST, port: options.port });
}
