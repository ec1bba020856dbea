// Loading of lazily imported modules. The build writes a preload map (lazy
// module -> the files it needs that the entry does not already load) into
// PRELOAD_MAP_TEXT; before a lazy import runs, every listed file is fetched
// in parallel through <link> elements (style sheets applied before the
// module runs), and a file that fails to load fails the import.
// Addresses come from the page origin, never from the module's own URL: in
// the desktop host that is the host's asset scheme.

export type PreloadMap = Readonly<Record<string, readonly string[]>>;

// In development and tests the placeholder stays and nothing is preloaded.
function parseMap(text: string): PreloadMap {
  try {
    const map: unknown = JSON.parse(text);
    return typeof map === 'object' && map !== null ? (map as PreloadMap) : {};
  } catch {
    return {};
  }
}

// The build replaces the placeholder with the JSON text of the map.
export const preloadMap: PreloadMap = parseMap('__ZARN_PRELOAD_MAP__');

const pending = new Map<string, Promise<void>>();

function cspNonce(doc: Document): string {
  const meta = doc.querySelector<HTMLMetaElement>('meta[property="csp-nonce"]');
  if (!meta) return '';
  // Browsers hide the nonce attribute once parsed; the property keeps it.
  return meta.nonce || meta.getAttribute('nonce') || '';
}

function alreadyInDocument(doc: Document, href: string, css: boolean): boolean {
  const selector = css ? 'link[rel="stylesheet"]' : 'link[rel="modulepreload"], script[type="module"]';
  return [...doc.querySelectorAll<HTMLLinkElement | HTMLScriptElement>(selector)].some((element) => {
    const address = element instanceof HTMLLinkElement ? element.href : element.src;
    return address === href;
  });
}

function preloadFile(doc: Document, origin: string, file: string): Promise<void> {
  const href = new URL(`/${file}`, origin).href;
  const known = pending.get(href);
  if (known) return known;
  const css = file.endsWith('.css');
  if (alreadyInDocument(doc, href, css)) return Promise.resolve();
  const promise = new Promise<void>((resolve, reject) => {
    const link = doc.createElement('link');
    link.rel = css ? 'stylesheet' : 'modulepreload';
    if (!css) link.as = 'script';
    link.crossOrigin = '';
    const nonce = cspNonce(doc);
    if (nonce !== '') link.setAttribute('nonce', nonce);
    link.addEventListener('load', () => {
      resolve();
    });
    link.addEventListener('error', () => {
      // A later import may try again.
      pending.delete(href);
      link.remove();
      reject(new Error(`could not preload ${file}`));
    });
    link.href = href;
    doc.head.appendChild(link);
  });
  pending.set(href, promise);
  return promise;
}

export function preloadFiles(files: readonly string[], doc: Document = document, origin: string = window.location.origin): Promise<void> {
  return Promise.all(files.map((file) => preloadFile(doc, origin, file))).then(() => undefined);
}

// `key` names the lazy module as the build's preload map does: its source
// path below web/ without the extension.
export async function lazyImport<T>(key: string, importer: () => Promise<T>, map: PreloadMap = preloadMap): Promise<T> {
  await preloadFiles(map[key] ?? []);
  return importer();
}

// For tests: forget what was preloaded.
export function forgetPreloads(): void {
  pending.clear();
}
