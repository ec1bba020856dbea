// The modules the first office visit needs, fetched through the page's
// loader while the entry screen is shown, so that entering finds them loaded
// instead of discovering them one after another. Keys as the build's preload
// map names them (see preload.ts). Failures are ignored: the visit's own
// imports load a file that failed again.
import { lazyImport, preloadFiles, preloadMap, type PreloadMap } from './preload';

const OFFICE_MODULES = [
  'foundation/src/lazy/Notices',
  'foundation/src/scene/WorldView',
  'foundation/src/scene/pageSources',
  '../art/out/models/catalogue.json?raw',
  '../art/out/office-collections/catalogue.json?raw',
  // PixiJS loads its browser environment and its WebGL renderer as it starts.
  '../node_modules/pixi.js/lib/environment-browser/browserAll',
  '../node_modules/pixi.js/lib/rendering/renderers/gl/WebGLRenderer',
];

/** Starts fetching every file of the office's modules at once; files already asked for are not asked again. */
export function preloadOffice(
  map: PreloadMap = preloadMap,
  doc: Document = document,
  origin: string = window.location.origin,
): Promise<void> {
  const files = [...new Set(OFFICE_MODULES.flatMap((key) => map[key] ?? []))];
  return preloadFiles(files, doc, origin).catch(() => undefined);
}

/**
 * Prepares the scene's sources as the visit would: the tables are read and
 * the expected style pack starts loading, so that the first greeting finds
 * its pack from the first install.
 */
export function prepareSceneSources(): Promise<void> {
  return lazyImport('foundation/src/scene/pageSources', () => import('../scene/pageSources'))
    .then((sources) => sources.pageSceneSources())
    .then(
      () => undefined,
      () => undefined,
    );
}

/** Entering the office: everything at once. */
export function prepareOffice(): void {
  void preloadOffice();
  void prepareSceneSources();
}

type Step = () => Promise<void>;

/**
 * Runs the steps one after another, each in an idle period of the page once
 * the one before has finished (the files first, then reading the tables), so
 * that no step holds up what the page is doing. Returns the cancel.
 */
export function prepareOfficeWhenIdle(
  win: Window = window,
  steps: readonly Step[] = [() => preloadOffice(), prepareSceneSources],
): () => void {
  let cancel: () => void = () => undefined;
  let stopped = false;
  const run = (index: number) => {
    const step = steps[index];
    if (!step || stopped) return;
    cancel = whenIdle(win, () => {
      void step().then(() => {
        run(index + 1);
      });
    });
  };
  run(0);
  return () => {
    stopped = true;
    cancel();
  };
}

function whenIdle(win: Window, fn: () => void): () => void {
  // Called without the idle deadline or the timer's arguments.
  const start = () => {
    fn();
  };
  // WebKit offers no idle callback; a short timer after the render does.
  if (typeof win.requestIdleCallback === 'function') {
    const handle = win.requestIdleCallback(start, { timeout: 1000 });
    return () => {
      win.cancelIdleCallback(handle);
    };
  }
  const handle = win.setTimeout(start, 100);
  return () => {
    win.clearTimeout(handle);
  };
}
