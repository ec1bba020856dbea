// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lazyImport, preloadFiles } from './preload';
import { recordAddedLinks } from './testing/addedLinks';

const ORIGIN = window.location.origin;

let added: HTMLLinkElement[] = [];

function links(): HTMLLinkElement[] {
  return added;
}

function settle(file: string, outcome: 'load' | 'error') {
  const link = [...links()].reverse().find((element) => element.href === `${ORIGIN}/${file}`);
  if (!link) throw new Error(`no link for ${file}`);
  link.dispatchEvent(new Event(outcome));
}

describe('preloading a lazy module', () => {
  beforeEach(() => {
    document.head.innerHTML = '';
    added = recordAddedLinks();
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('asks for every file at once, scripts as module preloads and style sheets as style sheets, from the page origin', () => {
    void preloadFiles(['assets/a-1.js', 'assets/b-2.js', 'assets/a-3.css'], document, ORIGIN);
    expect(links().map((link) => [link.rel, link.href, link.crossOrigin])).toEqual([
      ['modulepreload', `${ORIGIN}/assets/a-1.js`, ''],
      ['modulepreload', `${ORIGIN}/assets/b-2.js`, ''],
      ['stylesheet', `${ORIGIN}/assets/a-3.css`, ''],
    ]);
  });

  it('copies the content-security nonce from the meta element', () => {
    document.head.innerHTML = '<meta property="csp-nonce" nonce="n0nce">';
    void preloadFiles(['assets/a-1.js'], document, ORIGIN);
    expect(links()[0]?.getAttribute('nonce')).toBe('n0nce');
  });

  it('resolves only when every file, style sheets included, has loaded', async () => {
    let done = false;
    const loading = preloadFiles(['assets/a-1.js', 'assets/a-3.css'], document, ORIGIN).then(() => {
      done = true;
    });
    settle('assets/a-1.js', 'load');
    await Promise.resolve();
    expect(done).toBe(false);
    settle('assets/a-3.css', 'load');
    await loading;
    expect(done).toBe(true);
  });

  it('a file that fails makes the import fail without running the module, and a later try asks again', async () => {
    const importer = vi.fn(() => Promise.resolve({ default: 1 }));
    const map = { 'foundation/src/lazy/X': ['assets/x-1.js', 'assets/x-2.css'] };
    const first = lazyImport('foundation/src/lazy/X', importer, map);
    settle('assets/x-1.js', 'load');
    settle('assets/x-2.css', 'error');
    await expect(first).rejects.toThrow('could not preload assets/x-2.css');
    expect(importer).not.toHaveBeenCalled();

    const second = lazyImport('foundation/src/lazy/X', importer, map);
    settle('assets/x-2.css', 'load');
    await expect(second).resolves.toEqual({ default: 1 });
    expect(importer).toHaveBeenCalledTimes(1);
  });

  it('files already in the document are not asked for again', async () => {
    const doc = document.implementation.createHTMLDocument('');
    const style = doc.createElement('link');
    style.rel = 'stylesheet';
    style.setAttribute('href', `${ORIGIN}/assets/index-1.css`);
    const script = doc.createElement('script');
    script.type = 'module';
    script.setAttribute('src', `${ORIGIN}/assets/index-2.js`);
    Object.defineProperty(doc, 'querySelectorAll', { value: (selector: string) => (selector.includes('stylesheet') ? [style] : [script]) });
    await preloadFiles(['assets/index-1.css', 'assets/index-2.js'], doc, ORIGIN);
    expect(links()).toHaveLength(0);
  });

  it('a module without preload entry imports directly', async () => {
    await expect(lazyImport('unknown', () => Promise.resolve('ok'), {})).resolves.toBe('ok');
  });
});
