#!/usr/bin/env node
// clang-tidy over the host sources, with the results of clean files kept
// like a compiler cache: a file whose preprocessed text, compile command,
// clang-tidy version and configuration are unchanged since it last passed
// is not analysed again. Any finding fails the run (WarningsAsErrors in
// .clang-tidy) and is never cached.
//
//   node tools/tidy.mjs BUILD_DIR FILE...
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { availableParallelism, homedir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const MAX_OUTPUT = 64 * 1024 * 1024;

const [buildDir, ...files] = process.argv.slice(2);
if (buildDir === undefined || files.length === 0) {
  console.error('usage: node tools/tidy.mjs BUILD_DIR FILE...');
  process.exit(2);
}

const cacheDir = join(process.env.XDG_CACHE_HOME ?? join(homedir(), '.cache'), 'zarn', 'clang-tidy');
mkdirSync(cacheDir, { recursive: true });

const commands = new Map(
  JSON.parse(readFileSync(join(buildDir, 'compile_commands.json'), 'utf8')).map((entry) => [resolve(entry.directory, entry.file), entry]),
);
const { stdout: version } = await run('clang-tidy', ['--version']);
const config = readFileSync('.clang-tidy', 'utf8');

// The compile command turned into one that writes the preprocessed file to
// standard output: everything the analysis sees, headers included.
function preprocessCommand(command) {
  return command.replace(/\s-o\s+\S+/u, '').replace(/\s-c\s+(\S+)/u, ' -E $1');
}

// The checkout's own path is left out of the key, so that another clone of
// the same sources (CI's, say) finds what this one already checked.
const root = process.cwd();
const portable = (text) => text.replaceAll(root, '<checkout>');

async function keyOf(file) {
  const entry = commands.get(resolve(file));
  if (entry === undefined) throw new Error(`${file} is not in ${buildDir}/compile_commands.json`);
  const { stdout } = await run('sh', ['-c', preprocessCommand(entry.command)], { cwd: entry.directory, maxBuffer: MAX_OUTPUT });
  return createHash('sha256')
    .update(version)
    .update('\0')
    .update(config)
    .update('\0')
    .update(portable(entry.command))
    .update('\0')
    .update(portable(stdout))
    .digest('hex');
}

async function check(file) {
  const marker = join(cacheDir, await keyOf(file));
  if (existsSync(marker)) return { file, cached: true, ok: true, output: '' };
  try {
    const { stdout, stderr } = await run('clang-tidy', ['-p', buildDir, '--quiet', file], { maxBuffer: MAX_OUTPUT });
    writeFileSync(marker, '');
    return { file, cached: false, ok: true, output: stdout + stderr };
  } catch (error) {
    return { file, cached: false, ok: false, output: `${error.stdout ?? ''}${error.stderr ?? error.message}` };
  }
}

// The tool's own "N warnings generated." lines say nothing a finding does not.
const NOISE = /^\d+ warnings? (and \d+ errors? )?generated\.$/u;

const queue = [...files];
const results = [];
await Promise.all(
  Array.from({ length: Math.min(availableParallelism(), files.length) }, async () => {
    for (let file = queue.shift(); file !== undefined; file = queue.shift()) results.push(await check(file));
  }),
);

for (const { output } of results) {
  const text = output
    .split('\n')
    .filter((line) => line !== '' && !NOISE.test(line))
    .join('\n');
  if (text !== '') console.log(text);
}
const failed = results.filter((result) => !result.ok);
const cached = results.filter((result) => result.cached).length;
console.log(`clang-tidy: ${results.length} files, ${cached} unchanged since they last passed, ${failed.length} with findings`);
process.exit(failed.length > 0 ? 1 : 0);
