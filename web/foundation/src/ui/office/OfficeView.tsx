// The office view: the frame the features fill. Mounting it starts the
// office session on the stage; unmounting stops it.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type RefObject } from 'react';
import { preloadStudioArt } from '../../boot/studioArt';
import { DesktopLayer } from '../../desktop/DesktopLayer';
import { MiniButton } from '../../desktop/MiniButton';
import { onPageEvent, type PageEventName } from '../../events/pageEvents';
import { translate } from '../../i18n/locale';
import { focusedFieldIn } from '../../idle/pageConditions';
import { slot, type OfficeSessionHandle } from '../../slots';
import { appStore, useStore } from '../../store';
import { NavRail } from './NavRail';
import { OfficeDialog, type OpenDialog } from './dialogs';
import { Overlays } from './Overlays';
import { Pane, type PaneName } from './panes';
import { Stage } from './Stage';

export const NARROW_QUERY = '(max-width: 800px)';

function subscribeNarrow(listener: () => void): () => void {
  const query = window.matchMedia(NARROW_QUERY);
  query.addEventListener('change', listener);
  return () => {
    query.removeEventListener('change', listener);
  };
}

function isNarrow(): boolean {
  return window.matchMedia(NARROW_QUERY).matches;
}

// Events that show one pane.
const PANE_EVENTS: readonly (readonly [PageEventName, PaneName])[] = [
  ['zarn:dm', 'chat'],
  ['zarn:chat-open', 'chat'],
  ['zarn:call-gallery', 'call'],
  ['zarn:recordings', 'recordings'],
  ['zarn:materials', 'materials'],
  ['zarn:music', 'music'],
  ['zarn:boards', 'boards'],
  ['zarn:focus-board', 'boards'],
  ['zarn:focus-workspace', 'materials'],
  ['zarn:game-pane', 'game'],
];

function useOfficeSession(stage: RefObject<HTMLDivElement | null>, deferred: boolean) {
  useEffect(() => {
    if (deferred) return undefined;
    const start = slot('officeSession');
    if (!start) return undefined;
    // Aborted by the cleanup, which may come while the start is on its way.
    const stopped = new AbortController();
    const isStopped = () => stopped.signal.aborted;
    let session: OfficeSessionHandle | undefined;
    void (async () => {
      const art = await preloadStudioArt();
      if (!art) document.documentElement.dataset['theme'] = 'classic';
      if (isStopped() || !stage.current) return;
      try {
        const started = await start(stage.current);
        if (isStopped()) started.stop();
        else session = started;
      } catch {
        if (isStopped()) return;
        appStore.patch({ phase: 'join', notice: translate('office.loadFailed') });
      }
    })();
    return () => {
      stopped.abort();
      session?.stop();
    };
  }, [stage, deferred]);
}

export function OfficeView({ deferred = false, hubOpen = false }: { readonly deferred?: boolean; readonly hubOpen?: boolean }) {
  const narrow = useSyncExternalStore(subscribeNarrow, isNarrow);
  // On narrow screens the sidebar starts hidden and a pane replaces the map.
  const [pane, setPane] = useState<PaneName | null>(() => (isNarrow() ? null : 'people'));
  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  const ready = useStore((state) => state.ready);
  const stage = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);
  const focusSearch = useRef(false);
  const sessionMissing = slot('officeSession') === undefined;

  useOfficeSession(stage, deferred);

  const togglePane = useCallback((name: PaneName) => {
    setPane((current) => (current === name ? null : name));
  }, []);
  const openDialog = useCallback((name: OpenDialog['name']) => {
    setDialog({ name });
  }, []);
  const closeDialog = useCallback(() => {
    setDialog(null);
  }, []);

  useEffect(() => {
    const offs = PANE_EVENTS.map(([name, target]) =>
      onPageEvent(name, () => {
        setPane(target);
      }),
    );
    offs.push(
      onPageEvent('zarn:office', () => {
        setPane((current) => (current === 'chat' ? null : current));
      }),
      onPageEvent('zarn:desktop-media-consent', () => {
        setDialog({ name: 'media' });
      }),
    );
    return () => {
      for (const off of offs) off();
    };
  }, []);

  useEffect(() => {
    if (focusSearch.current && pane === 'people') {
      focusSearch.current = false;
      search.current?.focus();
    }
  }, [pane]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'f') {
        event.preventDefault();
        focusSearch.current = true;
        setPane('people');
        search.current?.focus();
        return;
      }
      if (event.ctrlKey || event.metaKey || event.altKey || focusedFieldIn(document)) return;
      const busy =
        dialog !== null ||
        hubOpen ||
        document.querySelector('[role="dialog"], [role="alertdialog"], [data-editor], [data-conversation-view]') !== null;
      if (event.key === '?' && !busy) {
        event.preventDefault();
        setDialog({ name: 'keys' });
      } else if ((event.key === 'm' || event.key === 'M') && !event.shiftKey && !busy) {
        try {
          appStore.saveSettings({ minimap: !appStore.get().settings.minimap });
        } catch {
          // Storage refused: the minimap stays as it is.
        }
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [dialog, hubOpen]);

  const classes = ['office', narrow ? 'narrow' : 'wide', pane ? 'has-pane' : 'no-pane'].join(' ');
  return (
    <div className={classes} inert={hubOpen}>
      <NavRail pane={pane} onPane={togglePane} onDialog={openDialog} />
      {pane && (
        <aside className="sidebar" aria-label={translate('sidebar.label')}>
          <Pane
            name={pane}
            searchRef={search}
            onClose={() => {
              setPane(null);
            }}
          />
        </aside>
      )}
      <main className="office-main">
        <Stage canvasRef={stage} sessionMissing={sessionMissing} />
        <div className="dock" role="region" aria-label={translate('dock.label')}>
          <MiniButton />
        </div>
      </main>
      <Overlays showLoading={!ready && !sessionMissing} />
      {dialog && <OfficeDialog dialog={dialog} onClose={closeDialog} />}
      <DesktopLayer />
    </div>
  );
}
