// The app root: runs the bootstrap once, then chooses the screen from the
// phase, the welcome flag and the address (hub pages over the office or
// alone). Subscribing to the language re-renders every view on a change.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { basicBootstrap } from '../boot/basicBootstrap';
import { LazyHub, LazyNotices } from '../boot/lazyModules';
import { onPageEvent } from '../events/pageEvents';
import { currentLocale, subscribe } from '../i18n/locale';
import { isHubPath, loadSpaces, setSpace, spaceRouter } from '../router';
import { slot } from '../slots';
import { appStore, useStore } from '../store';
import { EntrySlot } from './EntrySlot';
import { Lazy } from './Lazy';
import { LoadingScreen } from './LoadingScreen';
import { OfficeView } from './office/OfficeView';
import { SignInPrompt } from './office/Overlays';
import { Toast } from './Toast';
import { WebUpdateOffer } from './WebUpdateOffer';
import { WelcomeDialog } from './WelcomeDialog';

export const HUB_REFRESH_MS = 30_000;
const DEFAULT_HUB_PATH = '/updates';

function usePathname(): [string, (path: string) => void] {
  const [path, setPath] = useState(() => window.location.pathname);
  useEffect(() => {
    const onPop = () => {
      setPath(window.location.pathname);
    };
    window.addEventListener('popstate', onPop);
    return () => {
      window.removeEventListener('popstate', onPop);
    };
  }, []);
  return [path, setPath];
}

function useHubRefresh(active: boolean) {
  useEffect(() => {
    const refresh = slot('hubRefresh');
    if (!active || !refresh) return undefined;
    const timer = setInterval(() => {
      if (document.visibilityState === 'visible') refresh();
    }, HUB_REFRESH_MS);
    return () => {
      clearInterval(timer);
    };
  }, [active]);
}

export function App() {
  // Read so that a language change re-renders the whole tree.
  useSyncExternalStore(subscribe, currentLocale);
  const phase = useStore((state) => state.phase);
  const welcome = useStore((state) => state.welcome);
  const slug = useStore((state) => state.space.slug);
  const kind = useStore((state) => state.kind);
  const experience = useStore((state) => state.experienceEnabled);
  const [path, setPath] = usePathname();
  // Opened on a hub page, the office waits until the user goes to it.
  const [deferred, setDeferred] = useState(() => isHubPath(window.location.pathname));
  const booted = useRef(false);

  useEffect(() => {
    if (booted.current) return;
    booted.current = true;
    const run = slot('bootstrap') ?? (() => basicBootstrap(appStore, { setSpace, loadSpaces }, window.location));
    run().catch(() => {
      appStore.patch({ phase: 'join' });
    });
  }, []);

  useEffect(() => {
    const offExperience = onPageEvent('zarn:experience', (detail) => {
      const target = typeof detail === 'string' && isHubPath(detail) ? detail : DEFAULT_HUB_PATH;
      spaceRouter.pushPath(target);
      setPath(target);
    });
    const offOffice = onPageEvent('zarn:office', () => {
      const current = appStore.get().space.slug;
      const target = current === '' ? '/' : `/s/${current}`;
      if (window.location.pathname !== target) spaceRouter.pushPath(target);
      setPath(target);
      setDeferred(false);
    });
    return () => {
      offExperience();
      offOffice();
    };
  }, [setPath]);

  useHubRefresh(phase === 'play' && experience && kind === 'account');

  const hub = isHubPath(path);
  let screen;
  if (phase === 'boot') {
    screen = <LoadingScreen />;
  } else if (phase === 'join') {
    screen = hub ? (
      <>
        <Lazy>
          <LazyHub path={path} alone signedIn={false} />
        </Lazy>
        <SignInPrompt />
      </>
    ) : (
      <EntrySlot />
    );
  } else if (hub && deferred) {
    screen = (
      <Lazy>
        <LazyHub path={path} alone signedIn />
      </Lazy>
    );
  } else if (welcome) {
    screen = <WelcomeDialog />;
  } else {
    screen = (
      <>
        <OfficeView key={slug} hubOpen={hub} />
        <Lazy>
          <LazyNotices />
        </Lazy>
        {hub && (
          <Lazy>
            <LazyHub path={path} alone={false} signedIn />
          </Lazy>
        )}
      </>
    );
  }

  return (
    <div className="app" data-phase={phase}>
      {screen}
      <Toast />
      <WebUpdateOffer />
    </div>
  );
}
