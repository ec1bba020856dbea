import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['web/bundle/**', 'build/**', '**/node_modules/**', 'service/dist/**', 'test-results/**'] },
  js.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    extends: [tseslint.configs.strictTypeChecked],
    languageOptions: {
      parserOptions: {
        project: ['web/*/tsconfig*.json', 'service/tsconfig.json'],
        tsconfigRootDir: import.meta.dirname,
      },
    },
    rules: {
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
    },
  },
  {
    files: ['web/**/*.{ts,tsx}'],
    extends: [reactHooks.configs.flat.recommended],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['web/*/vite.config.ts', 'web/*/preloadMapPlugin.ts', 'service/**/*.ts'],
    languageOptions: { globals: globals.node },
  },
  {
    // Workspaces use each other through their package names (@zarn/contract,
    // @zarn/world), never through a path into another workspace's sources.
    files: ['web/**/*.{ts,tsx}', 'service/**/*.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: [
                '**/web/*/src/**',
                '**/contract/src/**',
                '**/world/src/**',
                '**/foundation/src/**',
                '**/service/src/**',
                '@zarn/*/src/**',
              ],
              message: 'Import another workspace by its package name (@zarn/contract, @zarn/world), not by a path into its sources.',
            },
          ],
        },
      ],
    },
  },
  {
    files: ['**/*.{js,mjs}'],
    languageOptions: { globals: globals.node },
  },
  {
    // End-to-end tests hand functions to the browser (page.evaluate).
    files: ['tests/e2e/**/*.{js,mjs}'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
