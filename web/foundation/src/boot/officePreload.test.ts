// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { preloadOffice, prepareOfficeWhenIdle } from './officePreload';
import { recordAddedLinks } from './testing/addedLinks';

const ORIGIN = window.location.origin;

describe('preloading the office from the entry screen', () => {
  let added: HTMLLinkElement[] = [];
  beforeEach(() => {
    added = recordAddedLinks();
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it("asks once for every file of the office's modules and none of the others, and asks again for a file that failed", async () => {
    const map = {
      'foundation/src/scene/WorldView': ['assets/WorldView-1.js', 'assets/lib-1.js'],
      'foundation/src/scene/pageSources': ['assets/pageSources-1.js', 'assets/lib-1.js'],
      '../art/out/models/catalogue.json?raw': ['assets/catalogue-1.js'],
      'foundation/src/lazy/PdfViewer': ['assets/PdfViewer-1.js'],
    };
    void preloadOffice(map, document, ORIGIN);
    expect(added.map((link) => link.href)).toEqual(
      ['assets/WorldView-1.js', 'assets/lib-1.js', 'assets/pageSources-1.js', 'assets/catalogue-1.js'].map((file) => `${ORIGIN}/${file}`),
    );
    void preloadOffice(map, document, ORIGIN);
    expect(added.length).toBe(4);

    added.find((link) => link.href.endsWith('catalogue-1.js'))?.dispatchEvent(new Event('error'));
    await Promise.resolve();
    void preloadOffice(map, document, ORIGIN);
    expect(added.slice(4).map((link) => link.href)).toEqual([`${ORIGIN}/assets/catalogue-1.js`]);
  });

  it.each([
    ['with an idle callback', true],
    ['with a timer where the browser has no idle callback', false],
  ])('runs each step in its own idle period after the one before has finished %s, and a cancel stops the rest', async (_name, idle) => {
    const pending = new Map<number, () => void>();
    let next = 1;
    const schedule = (fn: (deadline: unknown) => void) => {
      pending.set(next, () => {
        fn({ timeRemaining: () => 50, didTimeout: false });
      });
      return next++;
    };
    const drop = (handle: number) => pending.delete(handle);
    const win = (idle
      ? { requestIdleCallback: schedule, cancelIdleCallback: drop }
      : { setTimeout: schedule, clearTimeout: drop }) as unknown as Window;
    const idlePeriod = async () => {
      const due = [...pending.values()];
      pending.clear();
      for (const fn of due) fn();
      // The finished step's continuation.
      await Promise.resolve();
      await Promise.resolve();
    };
    let finishFiles: () => void = () => undefined;
    const files = vi.fn(
      () =>
        new Promise<void>((resolve) => {
          finishFiles = resolve;
        }),
    );
    const tables = vi.fn(() => Promise.resolve());

    prepareOfficeWhenIdle(win, [files, tables]);
    expect(files).not.toHaveBeenCalled();
    await idlePeriod();
    expect(files.mock.calls).toEqual([[]]);
    await idlePeriod();
    expect(tables).not.toHaveBeenCalled();
    finishFiles();
    await Promise.resolve();
    await idlePeriod();
    expect(tables.mock.calls).toEqual([[]]);

    const later = vi.fn(() => Promise.resolve());
    const cancel = prepareOfficeWhenIdle(win, [later]);
    cancel();
    await idlePeriod();
    expect(later).not.toHaveBeenCalled();
  });
});
