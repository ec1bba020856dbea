#!/usr/bin/env node
// Generates the host's asset table from the built page bundle:
//
//   node tools/gen-asset-table.mjs <bundle>/assets <outdir>
//
// writes <outdir>/asset_blobs.S (the file bodies, pulled in with .incbin) and
// <outdir>/asset_index.cpp (the sorted table of zarn::AssetEntry, see
// src/windows_app/asset_table.h). A file is rewritten only when its text
// changes, so an unchanged bundle costs no recompilation.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// The table carries these four kinds of file and no others.
export const CONTENT_TYPES = new Map([
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.woff2', 'font/woff2'],
  ['.wasm', 'application/wasm'],
]);

export class AssetTableError extends Error {}

const utf8 = new TextDecoder('utf-8', { fatal: true });

export function contentTypeOf(name) {
  const dot = name.lastIndexOf('.');
  const type = dot > 0 ? CONTENT_TYPES.get(name.slice(dot)) : undefined;
  if (type === undefined) {
    throw new AssetTableError(
      `${JSON.stringify(name)}: unsupported file type (the asset table takes only ${[...CONTENT_TYPES.keys()].join(', ')})`,
    );
  }
  return type;
}

// The name is compared with the raw rest of a request URL, so it must be
// something a browser sends verbatim in a path: printable ASCII without the
// characters it would percent-encode or treat as separators. That also keeps
// it plain as a C++ literal and inside an assembler comment.
export function checkName(name) {
  if (name.length === 0) throw new AssetTableError('empty file name');
  const bad = /[^\x21-\x7e]|[/\\"'`#?<>{}]/u.exec(name);
  if (bad) {
    const ch = bad[0];
    const shown = /[\x21-\x7e]/u.test(ch) ? `"${ch}"` : `U+${ch.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
    throw new AssetTableError(`${JSON.stringify(name)}: file name contains ${shown}, which an asset name may not`);
  }
}

// Sorted by the names' UTF-8 bytes, as the host's binary search compares them
// (so "Z.js" comes before "a.js", whatever the locale says).
export function planTable(names) {
  const rows = names.map((name) => {
    checkName(name);
    return { name, bytes: Buffer.from(name, 'utf8'), contentType: contentTypeOf(name) };
  });
  rows.sort((a, b) => Buffer.compare(a.bytes, b.bytes));
  for (let i = 1; i < rows.length; i++) {
    if (Buffer.compare(rows[i - 1].bytes, rows[i].bytes) === 0) {
      throw new AssetTableError(`${JSON.stringify(rows[i].name)}: duplicate asset name`);
    }
  }
  return rows.map(({ name, contentType }) => ({ name, contentType }));
}

// Reads the assets directory: regular files only, flat.
export function listAssets(assetsDir) {
  let entries;
  try {
    entries = readdirSync(assetsDir, { withFileTypes: true, encoding: 'buffer' });
  } catch (error) {
    throw new AssetTableError(`cannot read the assets directory ${assetsDir}: ${error.message} (run npm run build first)`);
  }
  return entries.map((entry) => {
    let name;
    try {
      name = utf8.decode(entry.name);
    } catch {
      throw new AssetTableError(`${JSON.stringify(entry.name.toString('latin1'))}: file name is not valid UTF-8`);
    }
    if (entry.isDirectory()) {
      throw new AssetTableError(`${JSON.stringify(name)}: subdirectory in ${assetsDir}; the bundle's assets must be flat`);
    }
    if (!entry.isFile()) {
      throw new AssetTableError(`${JSON.stringify(name)}: not a regular file`);
    }
    return name;
  });
}

// A path for an assembler string: quotes and line breaks cannot be written
// safely, backslashes are escaped, anything outside printable ASCII becomes
// an octal escape.
export function assemblerString(path) {
  // eslint-disable-next-line no-control-regex
  if (/["\u0000-\u001f\u007f]/u.test(path)) {
    throw new AssetTableError(`${JSON.stringify(path)}: path contains a quote or control character`);
  }
  let out = '"';
  for (const byte of Buffer.from(path, 'utf8')) {
    if (byte === 0x5c) out += '\\\\';
    else if (byte >= 0x20 && byte < 0x7f) out += String.fromCharCode(byte);
    else out += '\\' + byte.toString(8).padStart(3, '0');
  }
  return out + '"';
}

// A C++ string_view literal; names are already free of quotes, backslashes
// and control characters. Octal escapes (at most three digits) cannot run
// into a following character the way \x escapes would.
export function cppStringLiteral(text) {
  let out = '"';
  for (const byte of Buffer.from(text, 'utf8')) {
    if (byte === 0x22 || byte === 0x5c || byte < 0x20 || byte >= 0x7f) {
      out += '\\' + byte.toString(8).padStart(3, '0');
    } else if (byte === 0x3f) {
      out += '\\?'; // keeps "??x" from reading as a trigraph in older modes
    } else {
      out += String.fromCharCode(byte);
    }
  }
  return out + '"sv';
}

const HEADER = 'Generated by tools/gen-asset-table.mjs from the page bundle. Do not edit.';

export function renderAssembly(rows) {
  // C comments only: CMake runs .S files through the C preprocessor, where a
  // leading "#" would be read as a directive.
  const lines = [`/* ${HEADER} */`, '\t.section .rodata'];
  rows.forEach((row, i) => {
    // The digest changes this text whenever a body changes, so the build
    // reassembles; .incbin inputs are invisible to dependency tracking.
    lines.push(
      '',
      `/* ${row.name.replace(/\*\//g, '* /')}: sha256 ${row.sha256} */`,
      '\t.balign 16',
      `\t.globl zarn_asset_${i}_begin`,
      `\t.globl zarn_asset_${i}_end`,
      `zarn_asset_${i}_begin:`,
      `\t.incbin ${assemblerString(row.path)}`,
      `zarn_asset_${i}_end:`,
    );
  });
  lines.push('', '\t.section .note.GNU-stack,"",@progbits', '');
  return lines.join('\n');
}

export function renderIndex(rows) {
  const lines = [`// ${HEADER}`, '#include "windows_app/asset_table.h"', ''];
  if (rows.length === 0) {
    lines.push('std::span<const zarn::AssetEntry> zarn::AssetTable() { return {}; }', '');
    return lines.join('\n');
  }
  lines.push('#include <cstddef>', '#include <string_view>', '', '// Defined in asset_blobs.S.', 'extern "C" {');
  rows.forEach((_row, i) => {
    lines.push(`extern const char zarn_asset_${i}_begin[];`, `extern const char zarn_asset_${i}_end[];`);
  });
  lines.push(
    '}',
    '',
    'namespace {',
    'std::string_view Body(const char* begin, const char* end) {',
    '  return std::string_view(begin, static_cast<std::size_t>(end - begin));',
    '}',
    '}  // namespace',
    '',
    'std::span<const zarn::AssetEntry> zarn::AssetTable() {',
    '  using namespace std::string_view_literals;',
    '  // The bodies are addresses known only at link time, so the table is',
    '  // built on first use rather than as a constant.',
    '  static const zarn::AssetEntry table[] = {',
  );
  rows.forEach((row, i) => {
    lines.push(
      `      {${cppStringLiteral(row.name)}, ${cppStringLiteral(row.contentType)},`,
      `       Body(zarn_asset_${i}_begin, zarn_asset_${i}_end)},`,
    );
  });
  lines.push('  };', '  return table;', '}', '');
  return lines.join('\n');
}

// Writes the file only when its content differs; returns whether it wrote.
function writeIfChanged(path, text) {
  let current;
  try {
    current = readFileSync(path, 'utf8');
  } catch {
    current = undefined;
  }
  if (current === text) return false;
  const temp = `${path}.tmp-${process.pid}`;
  writeFileSync(temp, text);
  renameSync(temp, path);
  return true;
}

export function generate(assetsDir, outDir) {
  const dir = resolve(assetsDir);
  const rows = planTable(listAssets(dir)).map((row) => {
    const path = join(dir, row.name);
    const body = readFileSync(path);
    return { ...row, path, sha256: createHash('sha256').update(body).digest('hex') };
  });
  const assembly = renderAssembly(rows);
  const index = renderIndex(rows);
  mkdirSync(outDir, { recursive: true });
  return {
    count: rows.length,
    wroteAssembly: writeIfChanged(join(outDir, 'asset_blobs.S'), assembly),
    wroteIndex: writeIfChanged(join(outDir, 'asset_index.cpp'), index),
  };
}

function main(argv) {
  if (argv.length !== 2) {
    process.stderr.write('usage: node tools/gen-asset-table.mjs <bundle>/assets <outdir>\n');
    return 2;
  }
  try {
    generate(argv[0], argv[1]);
    return 0;
  } catch (error) {
    if (!(error instanceof AssetTableError)) throw error;
    process.stderr.write(`gen-asset-table: ${error.message}\n`);
    return 1;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  process.exitCode = main(process.argv.slice(2));
}
