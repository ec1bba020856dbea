import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import { AssetTableError, generate, planTable } from './gen-asset-table.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const generator = join(here, 'gen-asset-table.mjs');
const srcDir = resolve(here, '..', 'src');

// Prints every table row as: name TAB content type TAB body in hex.
const DUMP_PROGRAM = `
#include <cstdio>
#include "windows_app/asset_table.h"
int main() {
  for (const zarn::AssetEntry& e : zarn::AssetTable()) {
    std::printf("%.*s\\t%.*s\\t", static_cast<int>(e.name.size()), e.name.data(),
                static_cast<int>(e.content_type.size()), e.content_type.data());
    for (unsigned char c : e.body) std::printf("%02x", c);
    std::printf("\\n");
  }
}
`;

const temps = [];
function tempDir(prefix = 'zarn-assets-') {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  temps.push(dir);
  return dir;
}
afterEach(() => {
  while (temps.length) rmSync(temps.pop(), { recursive: true, force: true });
});

function writeAssets(dir, files) {
  mkdirSync(dir, { recursive: true });
  for (const [name, body] of Object.entries(files)) writeFileSync(join(dir, name), body);
}

// Compiles the generated files the way the host build does (the .S through
// the C preprocessor) plus a plain `as` pass, links a dump program and runs it.
function buildAndDump(outDir) {
  const work = tempDir('zarn-assets-build-');
  writeFileSync(join(work, 'dump.cpp'), DUMP_PROGRAM);
  const flags = ['-std=c++20', '-Wall', '-Wextra', '-Wpedantic', '-Wshadow', '-Wold-style-cast', '-Werror'];
  execFileSync('as', [join(outDir, 'asset_blobs.S'), '-o', join(work, 'as.o')]);
  const exe = join(work, 'dump');
  execFileSync('g++', [
    ...flags,
    '-I',
    srcDir,
    join(work, 'dump.cpp'),
    join(outDir, 'asset_index.cpp'),
    join(outDir, 'asset_blobs.S'),
    '-o',
    exe,
  ]);
  return execFileSync(exe, { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => line.split('\t'));
}

function runCli(...args) {
  return spawnSync(process.execPath, [generator, ...args], { encoding: 'utf8' });
}

describe('gen-asset-table', () => {
  it('builds a compiling table of every file, sorted by bytes, with its content type and exact body', () => {
    // The directory name needs assembler escaping: a space, a backslash and a
    // non-ASCII letter.
    const assets = join(tempDir(), 'bundle \\ é', 'assets');
    const files = {
      'b-1.js': 'export const b = 1;\n',
      'B-2.js': 'export const B = 2;\n',
      'Z.woff2': Buffer.from([0x77, 0x4f, 0x46, 0x32, 0x00, 0xff, 0x00]),
      '_x.mjs': 'self.onmessage = () => {};',
      'a.css': 'body{margin:0}',
      '0.wasm': Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]),
      'empty.js': '',
    };
    writeAssets(assets, files);
    const out = tempDir();
    expect(runCli(assets, out).status).toBe(0);

    const rows = buildAndDump(out);
    // Plain byte order: digits, then upper case, "_", lower case.
    expect(rows.map((r) => r[0])).toEqual(['0.wasm', 'B-2.js', 'Z.woff2', '_x.mjs', 'a.css', 'b-1.js', 'empty.js']);
    const types = Object.fromEntries(rows.map((r) => [r[0], r[1]]));
    expect(types).toEqual({
      '0.wasm': 'application/wasm',
      'B-2.js': 'text/javascript; charset=utf-8',
      'Z.woff2': 'font/woff2',
      '_x.mjs': 'text/javascript; charset=utf-8',
      'a.css': 'text/css; charset=utf-8',
      'b-1.js': 'text/javascript; charset=utf-8',
      'empty.js': 'text/javascript; charset=utf-8',
    });
    for (const [name, , hex] of rows) expect(hex, name).toBe(Buffer.from(files[name]).toString('hex'));
  });

  it('makes compiling files for an empty assets directory', () => {
    const assets = join(tempDir(), 'assets');
    mkdirSync(assets);
    const out = tempDir();
    expect(runCli(assets, out).status).toBe(0);
    expect(buildAndDump(out)).toEqual([]);
  });

  it.each([
    ['an unknown extension', { 'logo.png': 'png' }, 'logo.png'],
    ['no extension', { 'index-abc': 'x' }, 'index-abc'],
    ['an upper-case extension', { 'main.JS': 'x' }, 'main.JS'],
    ['a backslash', { 'a\\b.js': 'x' }, 'a\\\\b.js'],
    ['a double quote', { 'q"x.js': 'x' }, 'q\\"x.js'],
    ['a single quote', { "it's.js": 'x' }, "it's.js"],
    ['a tab', { 'tab\there.js': 'x' }, 'tab\\there.js'],
    ['a newline', { 'new\nline.js': 'x' }, 'new\\nline.js'],
    ['a space', { 'sp ace.js': 'x' }, 'sp ace.js'],
    ['a question mark', { 'a?v=1.js': 'x' }, 'a?v=1.js'],
    ['a hash', { 'a#b.js': 'x' }, 'a#b.js'],
    ['a non-ASCII letter', { 'é.js': 'x' }, 'é.js'],
  ])('rejects a file with %s, naming it, and writes nothing', (_what, files, shown) => {
    const assets = join(tempDir(), 'assets');
    writeAssets(assets, { 'ok.js': 'x', ...files });
    const out = join(tempDir(), 'out');
    const result = runCli(assets, out);
    expect(result.status).toBe(1);
    expect(result.stderr).toContain(shown);
    expect(() => statSync(join(out, 'asset_index.cpp'))).toThrow();
  });

  it.each([
    ['a subdirectory', (assets) => mkdirSync(join(assets, 'fonts')), 'fonts', 'subdirectory'],
    ['a symbolic link', (assets) => symlinkSync(join(assets, 'ok.js'), join(assets, 'link.js')), 'link.js', 'not a regular file'],
  ])('rejects %s in the assets directory', (_what, make, name, reason) => {
    const assets = join(tempDir(), 'assets');
    writeAssets(assets, { 'ok.js': 'x' });
    make(assets);
    const result = runCli(assets, tempDir());
    expect(result.status).toBe(1);
    expect(result.stderr).toContain(name);
    expect(result.stderr).toContain(reason);
  });

  it('rejects an assets path the assembler string cannot carry', () => {
    const assets = join(tempDir(), 'bad"dir', 'assets');
    writeAssets(assets, { 'ok.js': 'x' });
    const result = runCli(assets, tempDir());
    expect(result.status).toBe(1);
    expect(result.stderr).toContain('quote');
  });

  it('reports a missing assets directory and wrong usage', () => {
    const missing = runCli(join(tempDir(), 'nope'), tempDir());
    expect(missing.status).toBe(1);
    expect(missing.stderr).toContain('npm run build');
    expect(runCli('only-one-argument').status).toBe(2);
  });

  it('rejects duplicate names', () => {
    expect(() => planTable(['a.js', 'b.css', 'a.js'])).toThrow(AssetTableError);
    expect(() => planTable(['a.js', 'b.css', 'a.js'])).toThrow(/a\.js.*duplicate/);
  });

  it('leaves unchanged output untouched and rewrites only what changed', () => {
    const assets = join(tempDir(), 'assets');
    writeAssets(assets, { 'index-1.js': 'one', 'index-1.css': 'a{}' });
    const out = tempDir();
    expect(generate(assets, out)).toEqual({ count: 2, wroteAssembly: true, wroteIndex: true });

    const blobs = join(out, 'asset_blobs.S');
    const index = join(out, 'asset_index.cpp');
    const old = new Date('2001-01-01T00:00:00Z');
    const mtimeOf = (path) => statSync(path).mtimeMs;
    const age = () => [blobs, index].forEach((path) => utimesSync(path, old, old));

    age();
    expect(generate(assets, out)).toEqual({ count: 2, wroteAssembly: false, wroteIndex: false });
    expect([mtimeOf(blobs), mtimeOf(index)]).toEqual([old.getTime(), old.getTime()]);

    // Same names, new bytes: only the assembly (which carries the digests)
    // changes, so the blobs are reassembled and the index is not recompiled.
    writeFileSync(join(assets, 'index-1.js'), 'two');
    expect(generate(assets, out)).toEqual({ count: 2, wroteAssembly: true, wroteIndex: false });
    expect(mtimeOf(index)).toBe(old.getTime());

    age();
    writeFileSync(join(assets, 'extra-2.js'), 'three');
    expect(generate(assets, out)).toEqual({ count: 3, wroteAssembly: true, wroteIndex: true });
    expect(readFileSync(index, 'utf8')).toContain('"extra-2.js"sv');
  });
});
