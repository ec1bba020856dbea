// The local service's command line: npm run service -- --port 8750
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { Database } from 'better-sqlite3';
import { parseConfig, USAGE, UsageError, type ServiceConfig } from './config';
import { stdoutSink } from './log';
import type { RunningServer } from './server';
import { startService } from './service';
import { openDatabase } from './storage/db';

async function run(config: ServiceConfig): Promise<void> {
  if (!existsSync(join(config.bundleDir, '.vite', 'manifest.json'))) {
    console.error(`zarn service: no page bundle in ${config.bundleDir} yet (run npm run build); the page shell answers 503 until then`);
  }
  if (!existsSync(config.artDir)) {
    console.error(`zarn service: no art in ${config.artDir} yet (run npm run art); the art addresses answer 404 until then`);
  }
  let db: Database;
  try {
    db = openDatabase(config.dataDir);
  } catch (error) {
    console.error(`zarn service: cannot open the database in ${config.dataDir}: ${(error as Error).message}`);
    process.exit(1);
  }
  let service: RunningServer;
  try {
    service = await startService({
      port: config.port,
      bundleDir: config.bundleDir,
      artDir: config.artDir,
      db,
      log: stdoutSink,
      shellScript: config.shellScript,
      releasesDir: config.releasesDir,
      dev: config.dev,
      openJoin: config.openJoin,
      spaceLimit: config.spaceLimit,
    });
  } catch (error) {
    db.close();
    console.error(`zarn service: cannot listen on 127.0.0.1:${config.port}: ${(error as Error).message}`);
    process.exit(1);
  }
  stdoutSink(`zarn service listening on ${service.url}`);

  let stopping = false;
  const stop = (signal: NodeJS.Signals) => {
    if (stopping) return;
    stopping = true;
    // Requests still running get a moment; then their connections are cut.
    const force = setTimeout(() => {
      service.server.closeAllConnections();
    }, 2000);
    force.unref();
    service
      .close()
      .catch((error: unknown) => {
        console.error(`zarn service: closing the server after ${signal}:`, error);
      })
      .finally(() => {
        db.close();
        process.exit(0);
      });
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

let config: ServiceConfig;
try {
  config = parseConfig(process.argv.slice(2), process.env);
} catch (error) {
  if (!(error instanceof UsageError)) throw error;
  console.error(`zarn service: ${error.message}\n${USAGE}`);
  process.exit(2);
}
await run(config);
