// Puts the service together: the feature modules' routes on one server
// bound to loopback.
import type { Database } from 'better-sqlite3';
import { DevMailbox, noMailbox } from './accounts/mailbox';
import { Bundle } from './bundle';
import { DEFAULT_SPACE_LIMIT } from './config';
import type { LogSink } from './log';
import { demoMap } from './maps/demoMap';
import { Presence } from './people/presence';
import { artRoutes } from './routes/art';
import { assetRoutes } from './routes/assets';
import { authRoutes } from './routes/auth';
import { devRoutes } from './routes/dev';
import { diagnosticsRoutes } from './routes/diagnostics';
import { downloadRoutes } from './routes/downloads';
import { devMailRoutes } from './routes/devMail';
import { devProviderRoutes } from './routes/devProviders';
import { joinRoutes } from './routes/join';
import { meRoutes } from './routes/me';
import { peopleRoutes } from './routes/people';
import { providerRoutes } from './routes/providers';
import { shellRoutes } from './routes/shell';
import { spaceRoutes } from './routes/spaces';
import { attachRealtime } from './routes/ws';
import { type ConnectionLimits, listen, Router, type RouteModule, type RunningServer, type ServiceContext } from './server';
import { createSpace, findSpace, OPEN_SPACE_NAME, OPEN_SPACE_SLUG } from './spaces/spaces';

// Loopback only: the local service is for this machine's client and tests.
export const HOST = '127.0.0.1';

const ROUTE_MODULES: readonly RouteModule[] = [
  shellRoutes,
  assetRoutes,
  meRoutes,
  devRoutes,
  authRoutes,
  spaceRoutes,
  joinRoutes,
  peopleRoutes,
  providerRoutes,
  devMailRoutes,
  devProviderRoutes,
  diagnosticsRoutes,
];

export interface ServiceOptions {
  readonly port: number;
  readonly bundleDir: string;
  readonly db: Database;
  readonly log: LogSink;
  readonly shellScript?: string | undefined;
  // The art program's output folder; none: the art addresses answer 404.
  readonly artDir?: string | undefined;
  // The release folder update downloads come from; none: they answer 404.
  readonly releasesDir?: string | undefined;
  // Off unless asked for; the command line turns it on by default.
  readonly dev?: boolean;
  readonly openJoin?: boolean;
  readonly spaceLimit?: number;
  readonly now?: () => number;
  // Shared with the realtime socket, which reports who is in the office.
  readonly presence?: Presence;
  // Tests shorten the connection time limits.
  readonly limits?: ConnectionLimits;
}

export async function startService(options: ServiceOptions): Promise<RunningServer> {
  const dev = options.dev ?? false;
  let origin = '';
  const context: ServiceContext = {
    bundle: new Bundle(options.bundleDir),
    db: options.db,
    log: options.log,
    shellScript: options.shellScript,
    dev,
    openJoin: options.openJoin ?? false,
    spaceLimit: options.spaceLimit ?? DEFAULT_SPACE_LIMIT,
    now: options.now ?? Date.now,
    mailbox: dev ? new DevMailbox(options.log) : noMailbox,
    presence: options.presence ?? new Presence(),
    origin: () => origin,
  };
  // Quick entry needs somewhere to go.
  if (context.openJoin && !findSpace(context.db, OPEN_SPACE_SLUG)) {
    createSpace(context.db, { name: OPEN_SPACE_NAME, slug: OPEN_SPACE_SLUG, createdBy: null, map: demoMap() }, context.now());
  }
  const router = new Router();
  for (const register of ROUTE_MODULES) register(router, context);
  downloadRoutes(options.releasesDir)(router, context);
  artRoutes(options.artDir)(router, context);
  const running = await listen(router, options.log, {
    host: HOST,
    port: options.port,
    ...(options.limits ? { limits: options.limits } : {}),
  });
  origin = running.url;
  // Open office sockets would hold the server's close; they end first.
  const realtime = attachRealtime(running.server, context);
  return {
    ...running,
    close: async () => {
      await realtime.close();
      await running.close();
    },
  };
}
