// The built bundle as the page and the desktop host rely on it: lazily
// loaded modules stay out of the entry's static graph, every one of them is
// in the preload map, and assets/ holds only what the asset table accepts.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { bundleDir, repoRoot, requireBundle } from './service.mjs';

const manifest = JSON.parse(readFileSync(requireBundle(), 'utf8'));
const entryKey = 'index.html';

function staticGraph(key) {
  const seen = new Set();
  const walk = (name) => {
    if (seen.has(name)) return;
    seen.add(name);
    for (const next of manifest[name]?.imports ?? []) walk(next);
  };
  walk(key);
  return seen;
}

const lazySources = readdirSync(join(repoRoot, 'web', 'foundation', 'src', 'lazy'))
  .filter((name) => /\.tsx?$/u.test(name) && !/\.test\./u.test(name))
  .map((name) => `src/lazy/${name}`);

describe('page bundle', () => {
  it('every lazily loaded module is a chunk of its own, loaded only on demand', () => {
    assert.ok(lazySources.length >= 10, `lazy modules found: ${lazySources.join(', ')}`);
    const eager = staticGraph(entryKey);
    for (const source of lazySources) {
      const chunk = manifest[source];
      assert.ok(chunk?.isDynamicEntry, `${source} is a dynamic entry`);
      assert.ok(!eager.has(source), `${source} is not in the entry's static graph`);
      assert.ok(manifest[entryKey].dynamicImports.includes(source), `${source} is imported lazily by the entry`);
    }
  });

  it('the entry carries the preload map with every lazy module and its own chunk', () => {
    const code = readFileSync(join(bundleDir, manifest[entryKey].file), 'utf8');
    assert.ok(!code.includes('__ZARN_PRELOAD_MAP__'), 'the placeholder was replaced');
    for (const source of lazySources) {
      const key = `foundation/${source.replace(/\.tsx?$/u, '')}`;
      const file = manifest[source].file;
      assert.ok(code.includes(JSON.stringify(key).slice(1, -1)), `the map names ${key}`);
      assert.ok(code.includes(file), `the map lists ${file}`);
    }
  });

  it('assets/ holds only scripts, style sheets, fonts and WebAssembly', () => {
    const names = readdirSync(join(bundleDir, 'assets'));
    assert.deepEqual(
      names.filter((name) => !/\.(js|mjs|css|woff2|wasm)$/u.test(name)),
      [],
    );
  });
});
