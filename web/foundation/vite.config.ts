import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';
import { preloadMapPlugin } from './preloadMapPlugin.ts';

const here = dirname(fileURLToPath(import.meta.url));

// web/bundle is emptied on every build; its README is tracked in git, so the
// build writes it back.
const BUNDLE_README = `# web/bundle

Build output of the page bundle: \`npm run build\` writes it (Vite, from
web/foundation) and empties the folder first. Nothing here but this README is
tracked in git.

- \`assets/\`: the hashed scripts, style sheets, fonts and WebAssembly modules.
  The host's asset table is generated from this folder by
  tools/gen-asset-table.mjs; the local service serves the same files under
  \`/assets/\`.
- \`.vite/manifest.json\`: the build manifest; the local service reads the
  entry module and its style sheet from it to write the page shell.
`;

function bundleReadme(): Plugin {
  return {
    name: 'zarn-bundle-readme',
    apply: 'build',
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'README.md', source: BUNDLE_README });
    },
  };
}

export default defineConfig({
  // Absolute base: chunks and assets are addressed from the page's own
  // origin, which inside the desktop host is the service origin even though
  // the modules themselves are served from the host's asset scheme.
  base: '/',
  plugins: [react(), bundleReadme(), preloadMapPlugin(resolve(here, '..'))],
  experimental: {
    // Addresses that the bundler writes into scripts are built from the page
    // origin, not from the module's own URL (the host's asset scheme).
    renderBuiltUrl(filename, { hostType }) {
      if (hostType === 'js') return { runtime: `new URL(${JSON.stringify(`/${filename}`)}, location.origin).href` };
      return undefined;
    },
  },
  build: {
    outDir: '../bundle',
    emptyOutDir: true,
    manifest: true,
    assetsDir: 'assets',
    // Fonts and WebAssembly must stay files: the asset table serves them.
    assetsInlineLimit: 0,
    // Lazy modules are preloaded by the page's own loader (src/boot/preload.ts).
    modulePreload: false,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
});
