// Command line and environment of the service.
import { homedir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

export const DEFAULT_PORT = 8750;
export const DEFAULT_SPACE_LIMIT = 3;

export interface ServiceConfig {
  readonly port: number;
  readonly bundleDir: string;
  // The art program's output folder, served under /art/ and /activity-icons/.
  readonly artDir: string;
  readonly dataDir: string;
  readonly shellScript: string | undefined;
  // Update downloads (manifest and installers) are served from here.
  readonly releasesDir: string | undefined;
  // Development mode: /dev/* routes, codes in the log and at /dev/mail,
  // simulated provider sign-in pages.
  readonly dev: boolean;
  // Quick entry into the open space without an invitation.
  readonly openJoin: boolean;
  // Spaces one account may create; 0 turns creation off.
  readonly spaceLimit: number;
}

export class UsageError extends Error {}

export const USAGE = `usage: npm run service -- [options]
  --port N            port on 127.0.0.1 (default: $ZARN_PORT or ${DEFAULT_PORT}; 0 picks a free one)
  --bundle DIR        the built page bundle (default: web/bundle of this checkout)
  --art DIR           the art program's output (default: $ZARN_ART_DIR or art/out of this checkout)
  --data DIR          where the database lives (default: the user's data folder, zarn-service)
  --shell-script FILE development only: add FILE to the page shell and enable POST /dev/report
  --releases DIR      serve update downloads from DIR (update/windows-x64.json, windows/<version>/...)
  --[no-]dev          development mode: /dev/mail, codes in the log, simulated providers (default: on)
  --[no-]open-join    quick entry into the open space without an invitation (default: as --dev)
  --space-limit N     spaces one account may create, 0 turns creation off (default: ${DEFAULT_SPACE_LIMIT})`;

const repoRoot = resolve(fileURLToPath(new URL('.', import.meta.url)), '..', '..');

function parsePort(text: string, source: string): number {
  if (!/^[0-9]{1,5}$/u.test(text) || Number(text) > 65535) {
    throw new UsageError(`${source} must be a port number from 0 to 65535, not ${JSON.stringify(text)}`);
  }
  return Number(text);
}

function parseSpaceLimit(text: string): number {
  if (!/^[0-9]{1,4}$/u.test(text)) throw new UsageError(`--space-limit must be a number from 0 to 9999, not ${JSON.stringify(text)}`);
  return Number(text);
}

// XDG data home on Linux, the usual per-user application folders elsewhere.
export function defaultDataDir(env: NodeJS.ProcessEnv, platform: NodeJS.Platform = process.platform, home = homedir()): string {
  if (platform === 'win32') return join(env['LOCALAPPDATA'] ?? join(home, 'AppData', 'Local'), 'zarn-service');
  if (platform === 'darwin') return join(home, 'Library', 'Application Support', 'zarn-service');
  const dataHome = env['XDG_DATA_HOME'];
  return join(dataHome !== undefined && dataHome !== '' ? dataHome : join(home, '.local', 'share'), 'zarn-service');
}

export function parseConfig(argv: readonly string[], env: NodeJS.ProcessEnv, cwd = process.cwd()): ServiceConfig {
  let values;
  try {
    ({ values } = parseArgs({
      args: [...argv],
      strict: true,
      allowPositionals: false,
      allowNegative: true,
      options: {
        port: { type: 'string' },
        bundle: { type: 'string' },
        art: { type: 'string' },
        data: { type: 'string' },
        'shell-script': { type: 'string' },
        releases: { type: 'string' },
        dev: { type: 'boolean' },
        'open-join': { type: 'boolean' },
        'space-limit': { type: 'string' },
      },
    }));
  } catch (error) {
    throw new UsageError((error as Error).message);
  }
  const envPort = env['ZARN_PORT'];
  const port =
    values.port !== undefined
      ? parsePort(values.port, '--port')
      : envPort !== undefined && envPort !== ''
        ? parsePort(envPort, 'ZARN_PORT')
        : DEFAULT_PORT;
  const dev = values.dev ?? true;
  const envArt = env['ZARN_ART_DIR'];
  return {
    port,
    bundleDir: values.bundle !== undefined ? resolve(cwd, values.bundle) : join(repoRoot, 'web', 'bundle'),
    artDir:
      values.art !== undefined
        ? resolve(cwd, values.art)
        : envArt !== undefined && envArt !== ''
          ? resolve(cwd, envArt)
          : join(repoRoot, 'art', 'out'),
    dataDir: values.data !== undefined ? resolve(cwd, values.data) : defaultDataDir(env),
    shellScript: values['shell-script'] !== undefined ? resolve(cwd, values['shell-script']) : undefined,
    releasesDir: values.releases !== undefined ? resolve(cwd, values.releases) : undefined,
    dev,
    openJoin: values['open-join'] ?? dev,
    spaceLimit: values['space-limit'] !== undefined ? parseSpaceLimit(values['space-limit']) : DEFAULT_SPACE_LIMIT,
  };
}
