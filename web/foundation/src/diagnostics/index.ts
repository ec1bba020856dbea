// The page's DiagnosticsLog, kept in this tab's session storage and uploaded
// to /api/diagnostics.
import type { AppStore } from '../store/appStore';
import { readJson, SESSION_KEYS, writeText } from '../store/storage';
import { liveSources, pageContext } from './context';
import { DiagnosticsLog, type DiagnosticsEnv } from './DiagnosticsLog';
import { browserDiagnosticsPage } from './install';

const MAIN_SCRIPT = /\/assets\/(index-[A-Za-z0-9_-]+\.js)$/u;

// The file name of the page's entry module, or "dev" (Vite's dev server).
export function buildName(doc: ParentNode = document): string {
  for (const element of doc.querySelectorAll('script[type="module"][src]')) {
    const src = element.getAttribute('src') ?? '';
    let path = src;
    try {
      path = new URL(src, 'http://page.invalid/').pathname;
    } catch {
      // Not an address: matched as written.
    }
    const match = MAIN_SCRIPT.exec(path);
    if (match?.[1]) return match[1];
  }
  return 'dev';
}

export function browserDiagnosticsEnv(): DiagnosticsEnv {
  return {
    now: () => Date.now(),
    read: () => readJson(SESSION_KEYS.diagnostics, 'session'),
    write: (text) => {
      writeText(SESSION_KEYS.diagnostics, text, 'session');
    },
    randomBytes: (count) => crypto.getRandomValues(new Uint8Array(count)),
    fetch: (url, init) => window.fetch(url, init),
    sendBeacon: (url, body) => navigator.sendBeacon(url, body),
    online: () => navigator.onLine,
    build: () => buildName(),
    endpoint: `${window.location.origin}/api/diagnostics`,
  };
}

export const diagnostics = new DiagnosticsLog(browserDiagnosticsEnv());

// Page start: the context comes from the store; uploads are allowed once
// the user is known (own id, or a signed-in or guest kind); the renderer
// counts as stuck only while the office is shown.
export function installDiagnostics(store: AppStore): () => void {
  return diagnostics.install(
    {
      context: () => pageContext(store.get(), { visible: document.visibilityState === 'visible', online: navigator.onLine }),
      allowed: () => store.get().meId > 0 || store.get().kind !== '',
      frames: () => liveSources.render?.frames(),
      playing: () => store.get().phase === 'play',
    },
    browserDiagnosticsPage(),
  );
}

export { liveSources, type RenderStats } from './context';
export { DiagnosticsLog } from './DiagnosticsLog';
export type { DiagnosticEvent } from './records';
