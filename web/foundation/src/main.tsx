// The entry module. Its static imports are the eager part of the page; the
// modules of boot/lazyModules.ts load on first use.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { installAccountFlows } from './accounts/install';
import { installAppearance } from './appearance/appearance';
import { preloadStudioArt } from './boot/studioArt';
import { installDesktop } from './desktop/install';
import { installDiagnostics } from './diagnostics';
import './i18n/locale';
import { registerPageConditions } from './idle/pageConditions';
import { installSpaceHeader, isHubPath, spaceRouter } from './router';
import { provideScene } from './scene/provide';
import { offerSceneHooks } from './scene/testHooks';
import { installOfficeSession } from './session';
import { appStore } from './store';
import { App } from './ui/App';
import { buildCheck } from './webUpdate';
import './styles.css';

// Module initialisation: the language module chose the language, the store
// read its saved records and the router the slug as they loaded, in that
// order; the appearance follows.
installAppearance();

// Entry statements, in order; the tray state bridge (desktop integration)
// starts after the history handling.
installSpaceHeader();
spaceRouter.installHistory();
installDesktop();
installDiagnostics(appStore);
registerPageConditions(appStore);
installAccountFlows();
installOfficeSession();
provideScene(() => import('./scene/pageSources').then((m) => m.pageSceneSources()));
offerSceneHooks();
buildCheck.start();
document.documentElement.dataset['theme'] = 'studio';

async function start(): Promise<void> {
  if (!isHubPath(window.location.pathname) && !(await preloadStudioArt())) {
    document.documentElement.dataset['theme'] = 'classic';
  }
  const container = document.getElementById('root');
  if (!container) throw new Error('the page shell has no element with id "root"');
  createRoot(container).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

void start();
