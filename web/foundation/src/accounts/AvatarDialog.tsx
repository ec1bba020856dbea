// "Edit avatar": a live preview in four facings over three tabs (the look,
// the collection outfit, the pet). Nothing changes until "Done", which hands
// the new description to `onDone`; when that fails the dialog stays open.
import { useEffect, useId, useState } from 'react';
import type { AvatarRecord } from '@zarn/contract';
import type { AvatarComposer } from '../avatars/characterSource';
import type { CollectionKind } from '../avatars/collections';
import type { AvatarManifest } from '../avatars/manifest';
import { translate } from '../i18n/locale';
import type { Avatar } from '../store/records';
import { Dialog } from '../ui/Dialog';
import { avatarRecord } from './avatarRecord';
import { AvatarLookPanel } from './AvatarLookPanel';
import { AvatarStage } from './AvatarStage';
import { AvatarWardrobe } from './AvatarWardrobe';
import './avatarEditor.css';

const TABS = ['look', 'outfit', 'pet'] as const;
type Tab = (typeof TABS)[number];

function useManifest(characters: AvatarComposer): AvatarManifest | null | undefined {
  const [manifest, setManifest] = useState<AvatarManifest | null | undefined>(undefined);
  useEffect(() => {
    let live = true;
    void characters.manifest().then((loaded) => {
      if (live) setManifest(loaded);
    });
    return () => {
      live = false;
    };
  }, [characters]);
  return manifest;
}

// Re-renders when the composer reports progress (a sheet loaded or failed).
function useProgress(characters: AvatarComposer): number {
  const [version, setVersion] = useState(0);
  useEffect(
    () =>
      characters.subscribe(() => {
        setVersion((was) => was + 1);
      }),
    [characters],
  );
  return version;
}

function withoutOutfit(record: AvatarRecord): AvatarRecord {
  const copy = { ...record };
  delete copy.co;
  return copy;
}

type WardrobeState = 'ready' | 'loading' | 'failed';

function wardrobeState(characters: AvatarComposer, draft: Avatar): WardrobeState {
  const chosen: [CollectionKind, string | undefined][] = [
    ['outfit', draft.co],
    ['pet', draft.cp],
  ];
  let state: WardrobeState = 'ready';
  for (const [kind, id] of chosen) {
    if (id === undefined || id === '') continue;
    // Asking for the character queues its load.
    characters.collectionCharacter(kind, id, true);
    const now = characters.collections.state(kind, id);
    if (now === 'failed') return 'failed';
    if (now === 'loading' || now === 'queued' || now === 'idle') state = 'loading';
  }
  return state;
}

export function AvatarDialog({
  characters,
  initial,
  onClose,
  onDone,
}: {
  readonly characters: AvatarComposer;
  readonly initial: Avatar;
  readonly onClose: () => void;
  readonly onDone: (avatar: Avatar) => Promise<boolean>;
}) {
  const [draft, setDraft] = useState(initial);
  const [tab, setTab] = useState<Tab>('look');
  const [busy, setBusy] = useState(false);
  const manifest = useManifest(characters);
  useProgress(characters);
  const tabsId = useId();
  const wardrobe = wardrobeState(characters, draft);
  // The look tab shows the figure the look makes; the wardrobe tabs show the outfit worn over it.
  const record = avatarRecord(draft);
  const preview = tab === 'look' ? withoutOutfit(record) : record;

  const done = () => {
    if (busy) return;
    setBusy(true);
    void onDone(draft).then((saved) => {
      setBusy(false);
      if (saved) onClose();
    });
  };

  return (
    <Dialog title={translate('avatar.dialog')} onClose={onClose} className="avatar-dialog">
      <AvatarStage characters={characters} look={preview} forced={tab !== 'look'} />
      <div className="avatar-tabs" role="tablist" aria-label={translate('avatar.dialog')}>
        {TABS.map((name) => (
          <button
            key={name}
            type="button"
            role="tab"
            id={`${tabsId}-${name}`}
            aria-selected={tab === name}
            aria-controls={`${tabsId}-panel`}
            tabIndex={tab === name ? 0 : -1}
            className="avatar-tab"
            onClick={() => {
              setTab(name);
            }}
            onKeyDown={(event) => {
              if (event.key !== 'ArrowRight' && event.key !== 'ArrowLeft') return;
              event.preventDefault();
              const next = TABS[(TABS.indexOf(name) + (event.key === 'ArrowRight' ? 1 : TABS.length - 1)) % TABS.length] ?? 'look';
              setTab(next);
              document.getElementById(`${tabsId}-${next}`)?.focus();
            }}
          >
            {translate(`avatar.tab.${name}`)}
          </button>
        ))}
      </div>
      <div className="avatar-panel" role="tabpanel" id={`${tabsId}-panel`} aria-labelledby={`${tabsId}-${tab}`}>
        {tab === 'look' ? (
          <AvatarLookPanel draft={draft} manifest={manifest} onChange={setDraft} />
        ) : (
          <AvatarWardrobe kind={tab} characters={characters} draft={draft} onChange={setDraft} />
        )}
      </div>
      {wardrobe === 'loading' && (
        <p className="avatar-note" role="status">
          {translate('avatar.loadingWardrobe')}
        </p>
      )}
      {wardrobe === 'failed' && (
        <p className="avatar-note" role="alert">
          {translate('avatar.artFailed')}{' '}
          <button
            type="button"
            className="link-button"
            onClick={() => {
              for (const [kind, id] of [
                ['outfit', draft.co],
                ['pet', draft.cp],
              ] as const) {
                if (id !== undefined && id !== '') characters.collections.retry(kind, id);
              }
            }}
          >
            {translate('avatar.retryArt')}
          </button>
        </p>
      )}
      <div className="dialog-actions">
        <button type="button" className="button" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="button primary" disabled={busy || wardrobe !== 'ready'} onClick={done}>
          {translate('avatar.done')}
        </button>
      </div>
    </Dialog>
  );
}
