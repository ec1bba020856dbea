import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DEFAULT_PORT, DEFAULT_SPACE_LIMIT, defaultDataDir, parseConfig, UsageError } from '../src/config';

const repoRoot = resolve(import.meta.dirname, '..', '..');

describe('parseConfig', () => {
  it('defaults: port 8750, the checkout bundle, the user data folder, no shell script', () => {
    const config = parseConfig([], { XDG_DATA_HOME: '/data/home' }, '/somewhere/else');
    expect(config).toEqual({
      port: DEFAULT_PORT,
      bundleDir: join(repoRoot, 'web', 'bundle'),
      artDir: join(repoRoot, 'art', 'out'),
      dataDir: process.platform === 'linux' ? '/data/home/zarn-service' : defaultDataDir({ XDG_DATA_HOME: '/data/home' }),
      shellScript: undefined,
      dev: true,
      openJoin: true,
      spaceLimit: DEFAULT_SPACE_LIMIT,
    });
  });

  it.each([
    [[], { dev: true, openJoin: true }],
    [['--no-dev'], { dev: false, openJoin: false }],
    [['--no-dev', '--open-join'], { dev: false, openJoin: true }],
    [['--no-open-join'], { dev: true, openJoin: false }],
    [['--dev'], { dev: true, openJoin: true }],
  ])('args %j: %j', (argv, modes) => {
    expect(parseConfig(argv, {})).toMatchObject(modes);
  });

  it.each([
    [['--space-limit', '0'], 0],
    [['--space-limit', '12'], 12],
  ])('args %j allow %d spaces per account', (argv, limit) => {
    expect(parseConfig(argv, {}).spaceLimit).toBe(limit);
  });

  it.each([
    [['--port', '9001'], {}, 9001],
    [['--port', '0'], {}, 0],
    [[], { ZARN_PORT: '8123' }, 8123],
    [['--port', '9001'], { ZARN_PORT: '8123' }, 9001],
    [[], { ZARN_PORT: '' }, DEFAULT_PORT],
  ])('args %j with env %j listen on port %d', (argv, env, port) => {
    expect(parseConfig(argv, env).port).toBe(port);
  });

  it.each([
    [['--art', 'pictures'], {}, '/work/dir/pictures'],
    [[], { ZARN_ART_DIR: '/abs/art' }, '/abs/art'],
    [[], { ZARN_ART_DIR: 'rel/art' }, '/work/dir/rel/art'],
    [['--art', '/given'], { ZARN_ART_DIR: '/abs/art' }, '/given'],
    [[], { ZARN_ART_DIR: '' }, join(repoRoot, 'art', 'out')],
  ])('args %j with env %j serve the art from %s', (argv, env, artDir) => {
    expect(parseConfig(argv, env, '/work/dir').artDir).toBe(artDir);
  });

  it('resolves given paths against the working directory', () => {
    const config = parseConfig(['--bundle', 'b', '--data', '/abs/data', '--shell-script', 'x/s.js'], {}, '/work/dir');
    expect(config.bundleDir).toBe('/work/dir/b');
    expect(config.dataDir).toBe('/abs/data');
    expect(config.shellScript).toBe('/work/dir/x/s.js');
  });

  it.each([
    [['--port', '65536'], {}, /--port/u],
    [['--port', '-1'], {}, /--port/u],
    [['--port', '80a'], {}, /--port/u],
    [['--port', ''], {}, /--port/u],
    [[], { ZARN_PORT: 'eighty' }, /ZARN_PORT/u],
    [['--verbose'], {}, /verbose/u],
    [['extra'], {}, /extra/u],
    [['--port'], {}, /port/u],
    [['--space-limit', '-1'], {}, /--space-limit/u],
    [['--space-limit', 'many'], {}, /--space-limit/u],
    [['--dev=yes'], {}, /dev/u],
  ])('args %j with env %j are a usage error', (argv, env, message) => {
    expect(() => parseConfig(argv, env)).toThrow(UsageError);
    expect(() => parseConfig(argv, env)).toThrow(message);
  });
});

describe('defaultDataDir', () => {
  it.each([
    ['linux', { XDG_DATA_HOME: '/x' }, '/x/zarn-service'],
    ['linux', {}, '/home/u/.local/share/zarn-service'],
    ['linux', { XDG_DATA_HOME: '' }, '/home/u/.local/share/zarn-service'],
    ['darwin', {}, '/home/u/Library/Application Support/zarn-service'],
  ] as const)('on %s with %j: %s', (platform, env, dir) => {
    expect(defaultDataDir(env, platform, '/home/u')).toBe(dir);
  });
});
