// Every module the page loads on first use, each with its key: the module's
// path below web/ without extension, as the build's preload map names it.
// The build check (tests/e2e/page/build-output.test.mjs) verifies that none
// of them is in the entry's static graph.
import { lazy, type ComponentType } from 'react';
import { lazyImport } from './preload';

function lazyComponent<P extends object>(key: string, importer: () => Promise<{ default: ComponentType<P> }>) {
  return lazy(() => lazyImport(key, importer));
}

export const LazyPdfViewer = lazyComponent('foundation/src/lazy/PdfViewer', () => import('../lazy/PdfViewer'));
export const LazyBoardEditor = lazyComponent('foundation/src/lazy/BoardEditor', () => import('../lazy/BoardEditor'));
export const LazyAdminDialog = lazyComponent('foundation/src/lazy/AdminDialog', () => import('../lazy/AdminDialog'));
export const LazyMediaSettings = lazyComponent('foundation/src/lazy/MediaSettings', () => import('../lazy/MediaSettings'));
export const LazyMapBuilder = lazyComponent('foundation/src/lazy/MapBuilder', () => import('../lazy/MapBuilder'));
export const LazyPhysicalWhiteboard = lazyComponent('foundation/src/lazy/PhysicalWhiteboard', () => import('../lazy/PhysicalWhiteboard'));
export const LazyShortcutsDialog = lazyComponent('foundation/src/lazy/ShortcutsDialog', () => import('../lazy/ShortcutsDialog'));
export const LazyWorkspaceDialog = lazyComponent('foundation/src/lazy/WorkspaceDialog', () => import('../lazy/WorkspaceDialog'));
export const LazyHub = lazyComponent('foundation/src/lazy/Hub', () => import('../lazy/Hub'));
export const LazyNotices = lazyComponent('foundation/src/lazy/Notices', () => import('../lazy/Notices'));
