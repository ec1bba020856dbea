import { defineConfig } from 'vitest/config';

// One run for every unit test: each web package, the local service and the
// build tools. Page tests run in Node; what needs a real browser is covered
// by tests/e2e/page.
export default defineConfig({
  test: {
    projects: [
      {
        test: {
          name: 'web',
          include: ['web/*/src/**/*.test.{ts,tsx}'],
          environment: 'node',
          // A file's first test also pays for loading React and the page's
          // modules, which on a loaded two-core machine can pass the default
          // 5 s; this limit only catches a test that hangs.
          testTimeout: 20_000,
        },
      },
      {
        test: {
          name: 'service',
          include: ['service/{src,test}/**/*.test.ts'],
          environment: 'node',
        },
      },
      {
        test: {
          name: 'art',
          include: ['art/**/*.test.{ts,mjs}'],
          environment: 'node',
        },
      },
      {
        test: {
          name: 'tools',
          include: ['tools/**/*.test.mjs'],
          environment: 'node',
        },
      },
    ],
  },
});
