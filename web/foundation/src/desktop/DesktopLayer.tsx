// What the desktop integration adds to the office view: it runs while the
// view is mounted, shows the mini view when the host opens mini mode, and
// asks before a desktop update is installed.
import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { translate } from '../i18n/locale';
import { appStore, useStore } from '../store';
import { Dialog } from '../ui/Dialog';
import { postToHost } from './hostBridge';
import { desktopIntegration, hostFlags } from './install';
import { adoptSurface } from './miniSurface';
import { MiniView } from './MiniView';
import './desktop.css';

export const MINI_POPUP_NAME = 'zarn-call-surface';

// Makes the page's own content inert while something covers it.
function useInertPage(active: boolean): void {
  useEffect(() => {
    if (!active) return undefined;
    const root = document.getElementById('root');
    if (!root) return undefined;
    root.inert = true;
    return () => {
      root.inert = false;
    };
  }, [active]);
}

// The separate mini window: the host routes this popup into it. Its first
// document can be replaced by the blank page's own load, later when the page
// is busy, taking what was rendered with it (and the listeners of its
// window); the view is then rendered into the new document.
const POPUP_CHECK_MS = 250;
function MiniPopup() {
  useEffect(() => {
    const popup = window.open('about:blank', MINI_POPUP_NAME, 'popup');
    if (!popup) {
      postToHost('closeMini', { returning: false });
      return undefined;
    }
    let shown: { readonly container: HTMLElement; readonly root: Root; readonly release: () => void } | null = null;
    const unmount = () => {
      if (!shown) return;
      const { root, release } = shown;
      shown = null;
      release();
      // Unmounting a root while React renders the layer is refused; next tick.
      setTimeout(() => {
        root.unmount();
      }, 0);
    };
    const mount = () => {
      if (shown && popup.document.contains(shown.container)) return;
      unmount();
      const { container, release } = adoptSurface(document, popup.document, translate('desktop.mini.label'));
      const root = createRoot(container);
      root.render(
        <MiniView
          onBack={() => {
            window.focus();
            popup.close();
            postToHost('closeMini', { returning: true });
          }}
          onDrag={() => postToHost('dragMini')}
        />,
      );
      shown = { container, root, release };
    };
    mount();
    const check = setInterval(() => {
      if (!popup.closed) mount();
    }, POPUP_CHECK_MS);
    return () => {
      clearInterval(check);
      unmount();
    };
  }, []);
  return null;
}

function MiniMode() {
  const blankOffice = useStore((state) => state.desktopPolicy.blankOffice);
  const covered = !hostFlags.separateMini || blankOffice;
  useInertPage(covered);
  return (
    <>
      {hostFlags.separateMini && <MiniPopup />}
      {covered &&
        createPortal(
          <div className="mini-cover" data-mini-cover="">
            {!hostFlags.separateMini && <MiniView onBack={() => postToHost('closeMini', { returning: true })} />}
          </div>,
          document.body,
        )}
    </>
  );
}

function UpdateConfirm() {
  const pending = useStore((state) => (state.nativePrefs?.updates ? state.nativePrefs.pending : ''));
  const scheduled = useStore((state) => state.updateScheduled);
  const [answered, setAnswered] = useState('');
  if (pending === '' || scheduled || answered === pending) return null;
  const close = () => {
    setAnswered(pending);
  };
  return (
    <Dialog title={translate('desktop.settings.title')} onClose={close} role="alertdialog">
      <p>{translate('desktop.update.confirm', { version: pending })}</p>
      <div className="dialog-actions">
        <button type="button" className="button" onClick={close}>
          {translate('desktop.update.no')}
        </button>
        <button
          type="button"
          className="button primary"
          onClick={() => {
            desktopIntegration.scheduleUpdate();
            close();
          }}
        >
          {translate('desktop.update.yes')}
        </button>
      </div>
    </Dialog>
  );
}

function ApplyingCover() {
  useInertPage(true);
  return createPortal(
    <div className="mini-cover update-cover" role="status">
      {translate('desktop.update.applying')}
    </div>,
    document.body,
  );
}

export function DesktopLayer() {
  const mini = useStore((state) => state.desktopMini);
  const applying = useStore((state) => state.updateApplying);
  useEffect(() => {
    desktopIntegration.start();
    return () => {
      desktopIntegration.stop();
      if (appStore.get().desktopMini) appStore.patch({ desktopMini: false });
    };
  }, []);
  return (
    <>
      {mini && <MiniMode />}
      <UpdateConfirm />
      {applying && <ApplyingCover />}
    </>
  );
}
