// The dock's mini window button: the host's mini mode in the desktop app;
// in a browser, a picture-in-picture window the page fills itself.
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { translate } from '../i18n/locale';
import { hostFlags, openHostMini } from './install';
import { adoptSurface } from './miniSurface';
import { MiniView } from './MiniView';

export const PIP_SIZE = { width: 360, height: 250 } as const;
export const BRIDGE_POPUP = { name: 'zarn-mini-call', width: 360, height: 270 } as const;
// How long the bridge-only popup may take to load its empty document.
const POPUP_LOAD_TRIES = 60;
const POPUP_LOAD_STEP_MS = 50;

interface PictureInPicture {
  requestWindow(options: { width: number; height: number }): Promise<Window>;
}

function pictureInPicture(): PictureInPicture | undefined {
  return (window as unknown as { documentPictureInPicture?: PictureInPicture }).documentPictureInPicture;
}

async function bridgePopup(): Promise<Window | null> {
  const url = URL.createObjectURL(new Blob(['<!doctype html><html><head></head><body></body></html>'], { type: 'text/html' }));
  const popup = window.open(url, BRIDGE_POPUP.name, `popup,width=${BRIDGE_POPUP.width},height=${BRIDGE_POPUP.height}`);
  try {
    for (let i = 0; popup && i < POPUP_LOAD_TRIES; i++) {
      if (popup.document.readyState === 'complete' && popup.location.href === url) return popup;
      await new Promise((resolve) => setTimeout(resolve, POPUP_LOAD_STEP_MS));
    }
  } catch {
    // A document not yet ours: treated as not loaded.
  }
  popup?.close();
  return null;
}

// A bridge that takes no Commands has no mini mode of its own: a popup
// stands in; a browser has picture-in-picture.
async function openBrowserMini(): Promise<Window | null> {
  if (hostFlags.bridge && !hostFlags.commands) return bridgePopup();
  const pip = hostFlags.desktop ? undefined : pictureInPicture();
  if (!pip) return null;
  try {
    return await pip.requestWindow(PIP_SIZE);
  } catch {
    return null;
  }
}

export function MiniButton() {
  const [surface, setSurface] = useState<Window | null>(null);
  const offered = hostFlags.commands || hostFlags.bridge || (!hostFlags.desktop && pictureInPicture() !== undefined);

  useEffect(() => {
    if (!surface) return undefined;
    const { container, release } = adoptSurface(document, surface.document, translate('desktop.mini.label'));
    const root = createRoot(container);
    const close = () => {
      surface.close();
    };
    root.render(
      <MiniView
        onBack={() => {
          window.focus();
          close();
        }}
      />,
    );
    const ended = () => {
      setSurface(null);
    };
    surface.addEventListener('pagehide', ended);
    return () => {
      surface.removeEventListener('pagehide', ended);
      release();
      setTimeout(() => {
        root.unmount();
      }, 0);
    };
  }, [surface]);

  if (!offered) return null;
  return (
    <button
      type="button"
      className="dock-button"
      onClick={() => {
        if (openHostMini()) return;
        void openBrowserMini().then(setSurface);
      }}
    >
      {translate('desktop.mini.open')}
    </button>
  );
}
