// Import rules for the TypeScript workspaces, run by `make test`: no module
// cycles, and the workspaces stacked in one direction only (contract at the
// bottom, then world, then the page and the local service side by side).
/** @type {import('dependency-cruiser').IConfiguration} */
module.exports = {
  forbidden: [
    {
      name: 'no-cycle',
      severity: 'error',
      comment: 'Modules that import each other, directly or through others, cannot be understood or tested one at a time.',
      from: {},
      to: { circular: true },
    },
    {
      name: 'contract-is-the-bottom',
      severity: 'error',
      comment: 'The contract package depends on no other workspace.',
      from: { path: '^web/contract/' },
      to: { path: '^(web/(?!contract/)[^/]+|service)/' },
    },
    {
      name: 'world-below-page-and-service',
      severity: 'error',
      comment: 'The world model is shared by the page and the service and knows neither.',
      from: { path: '^web/world/' },
      to: { path: '^(web/foundation|service)/' },
    },
    {
      name: 'page-and-service-apart',
      severity: 'error',
      comment: 'The page and the local service share only the contract and the world model.',
      from: { path: '^(web/foundation|service)/' },
      to: { path: '^(web/foundation|service)/', pathNot: '^$1/' },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '(^|/)(node_modules|bundle|dist)/' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.base.json' },
    enhancedResolveOptions: { exportsFields: ['exports'], conditionNames: ['import', 'default'] },
  },
};
