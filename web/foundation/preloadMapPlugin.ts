// Writes the preload map into the bundle: for every lazily imported module,
// the files it needs (its own chunk, the chunks it imports statically and
// their style sheets) minus what the entry already loads. The page's loader
// (src/boot/preload.ts) fetches them in parallel before the import runs.
import { relative, sep } from 'node:path';
import type { Plugin } from 'vite';

// The minifier may write the string with any of the three quotes.
const PLACEHOLDER = /(["'`])__ZARN_PRELOAD_MAP__\1/gu;

interface ChunkLike {
  readonly type: 'chunk';
  readonly fileName: string;
  readonly isEntry: boolean;
  readonly isDynamicEntry: boolean;
  readonly facadeModuleId: string | null;
  readonly imports: readonly string[];
  code: string;
  readonly viteMetadata?: { readonly importedCss: ReadonlySet<string> };
}

export function preloadMapPlugin(webRoot: string): Plugin {
  return {
    name: 'zarn-preload-map',
    apply: 'build',
    enforce: 'post',
    generateBundle(_options, bundle) {
      const chunks = new Map<string, ChunkLike>();
      for (const item of Object.values(bundle)) if (item.type === 'chunk') chunks.set(item.fileName, item);

      const staticClosure = (start: string): string[] => {
        const seen = new Set<string>();
        const walk = (file: string) => {
          if (seen.has(file)) return;
          seen.add(file);
          for (const next of chunks.get(file)?.imports ?? []) walk(next);
        };
        walk(start);
        return [...seen];
      };
      const cssOf = (files: readonly string[]) => files.flatMap((file) => [...(chunks.get(file)?.viteMetadata?.importedCss ?? [])]);

      const entries = [...chunks.values()].filter((chunk) => chunk.isEntry);
      const eager = new Set(entries.flatMap((entry) => staticClosure(entry.fileName)));
      const eagerCss = new Set(cssOf([...eager]));

      const map: Record<string, string[]> = {};
      for (const chunk of chunks.values()) {
        if (!chunk.isDynamicEntry || chunk.facadeModuleId === null) continue;
        const key = relative(webRoot, chunk.facadeModuleId)
          .split(sep)
          .join('/')
          .replace(/\.[cm]?[jt]sx?$/u, '');
        const js = staticClosure(chunk.fileName).filter((file) => !eager.has(file));
        const css = cssOf(js).filter((file) => !eagerCss.has(file));
        map[key] = [...new Set([...css, ...js])];
      }

      const literal = JSON.stringify(JSON.stringify(map));
      let replaced = 0;
      for (const chunk of chunks.values()) {
        chunk.code = chunk.code.replace(PLACEHOLDER, () => {
          replaced += 1;
          return literal;
        });
      }
      if (Object.keys(map).length > 0 && replaced !== 1) {
        this.error(`the preload map placeholder was found ${replaced} times, expected once`);
      }
    },
  };
}
