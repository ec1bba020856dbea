// What the office shows over the map: banners, the object and board dialogs,
// the profile card, game rules, the sign-in prompt, the card that offers to
// save an account, the door dialog and the loading overlay; and the calendar
// reminders, which run while the office is shown.
import { createElement, useEffect, useState } from 'react';
import { SaveAccountCard } from '../../accounts/SaveAccountCard';
import { LazyPhysicalWhiteboard } from '../../boot/lazyModules';
import { pageDoors } from '../../doors';
import { GateDialog } from '../../doors/GateDialog';
import { ProfileProviders, pullRequestObjectId, PullRequestSource } from '../../providers/panels';
import { ReminderHost } from '../../providers/ReminderHost';
import { officeSession } from '../../session';
import { LeadRequestDialog, WaveCard } from '../../people/SocialCards';
import { NearbyAnnouncer } from '../../people/NearbyAnnouncer';
import { KnockDialog } from '../../rooms/KnockViews';
import { translate } from '../../i18n/locale';
import { slot } from '../../slots';
import { appStore, useStore } from '../../store';
import type { ObjectContent } from '../../store/types';
import { CloseRow } from '../CloseRow';
import { Dialog } from '../Dialog';
import { EmptyState } from '../EmptyState';
import { Lazy } from '../Lazy';
import { LoadingScreen } from '../LoadingScreen';

export const ANNOUNCEMENT_MS = 60_000;

// Pictures and embeds of props: https only, and never with a user name or
// password, which would let an address look like another host's.
export function httpsAddress(text: string): string | null {
  try {
    const url = new URL(text);
    return url.protocol === 'https:' && url.username === '' && url.password === '' ? url.href : null;
  } catch {
    return null;
  }
}

function DebugStats() {
  const debug = useStore((state) => state.settings.debug);
  const conn = useStore((state) => state.conn);
  const ready = useStore((state) => state.ready);
  const people = useStore((state) => state.roster.size);
  const floor = useStore((state) => state.floor);
  if (!debug) return null;
  return (
    <dl className="debug-stats" aria-label={translate('debug.title')}>
      <dt>{translate('debug.connection')}</dt>
      <dd>{conn}</dd>
      <dt>{translate('debug.ready')}</dt>
      <dd>{ready ? '1' : '0'}</dd>
      <dt>{translate('debug.people')}</dt>
      <dd>{people}</dd>
      <dt>{translate('debug.floor')}</dt>
      <dd>{floor}</dd>
    </dl>
  );
}

function AnnouncementBanner() {
  const announcement = useStore((state) => state.announcement);
  useEffect(() => {
    if (announcement === null) return undefined;
    const timer = setTimeout(() => {
      if (appStore.get().announcement === announcement) appStore.patch({ announcement: null });
    }, ANNOUNCEMENT_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [announcement]);
  if (announcement === null) return null;
  return (
    <div className="banner announcement" role="status">
      <strong>{translate('announcement.from', { name: announcement.name })}</strong> {announcement.text}
    </div>
  );
}

// A picture or a page from elsewhere: loading it tells that site who looks
// and when, so it loads only once the member asks for it.
function RemoteObject({ kind, address, label }: { readonly kind: 'image' | 'embed'; readonly address: string; readonly label: string }) {
  const [shown, setShown] = useState(false);
  const [failed, setFailed] = useState(false);
  if (!shown) {
    return (
      <div className="object-ask">
        <p>{translate('object.from', { host: new URL(address).host })}</p>
        <button
          type="button"
          className="button object-show"
          onClick={() => {
            setShown(true);
          }}
        >
          {translate(kind === 'image' ? 'object.showImage' : 'object.showEmbed')}
        </button>
      </div>
    );
  }
  if (kind === 'embed') {
    return <iframe className="object-embed" src={address} title={label} sandbox="allow-scripts allow-forms" referrerPolicy="no-referrer" />;
  }
  return (
    <>
      <img
        className="object-image"
        src={address}
        alt={label}
        referrerPolicy="no-referrer"
        onError={() => {
          setFailed(true);
        }}
      />
      {failed && <p className="object-failed">{translate('object.imageFailed')}</p>}
    </>
  );
}

function ObjectBody({ content }: { readonly content: ObjectContent }) {
  // A note that names a pull request shows that pull request's source.
  const pull = content.k === 'note' ? pullRequestObjectId(content.d) : null;
  if (pull !== null) return <PullRequestSource objectId={pull} />;
  const address = httpsAddress(content.d);
  if ((content.k === 'image' || content.k === 'embed') && address !== null) {
    // Keyed by the object, so that each one is asked for again.
    return <RemoteObject key={`${content.k} ${address}`} kind={content.k} address={address} label={content.l} />;
  }
  return <p className="object-note">{content.d}</p>;
}

export function ObjectDialog() {
  const content = useStore((state) => state.object);
  if (content === null) return null;
  const close = () => {
    appStore.patch({ object: null });
  };
  return (
    <Dialog title={content.l || translate('object.title')} onClose={close}>
      <ObjectBody content={content} />
      <CloseRow onClose={close} />
    </Dialog>
  );
}

function PhysicalWhiteboardDialog() {
  const boardKey = useStore((state) => state.boardKey);
  if (boardKey === '') return null;
  const close = () => {
    appStore.patch({ boardKey: '' });
  };
  return (
    <Lazy onClose={close}>
      <LazyPhysicalWhiteboard onClose={close} />
    </Lazy>
  );
}

export function ProfileCard() {
  const id = useStore((state) => state.profile);
  const person = useStore((state) => (id === 0 ? undefined : state.roster.get(id)));
  if (id === 0) return null;
  const close = () => {
    appStore.patch({ profile: 0 });
  };
  return (
    <Dialog title={person?.n ?? translate('profile.title')} onClose={close} className="profile-card">
      <EmptyState text={translate('profile.unavailable')} />
      <ProfileProviders personId={id} />
      <CloseRow onClose={close} />
    </Dialog>
  );
}

function ChatNoticeBanner() {
  const notice = useStore((state) => state.chatNotice);
  if (notice === null) return null;
  return (
    <div className="banner chat-notice" role="status">
      <strong>{notice.name}</strong> {notice.text}
      <button
        type="button"
        className="icon-button"
        aria-label={translate('common.close')}
        onClick={() => {
          appStore.patch({ chatNotice: null });
        }}
      >
        ×
      </button>
    </div>
  );
}

function GameRules() {
  const rules = useStore((state) => state.gameRules);
  if (rules === '') return null;
  const close = () => {
    appStore.patch({ gameRules: '' });
  };
  return (
    <Dialog title={translate('games.rules')} onClose={close}>
      <p className="game-rules">{rules}</p>
      <CloseRow onClose={close} />
    </Dialog>
  );
}

export function SignInPrompt() {
  const prompt = useStore((state) => state.authPrompt);
  if (prompt === null) return null;
  const close = () => {
    appStore.patch({ authPrompt: null });
  };
  const Form = slot('signInForm');
  const save = prompt.reason === 'save';
  return (
    <Dialog title={translate(save ? 'auth.prompt.saveTitle' : 'auth.prompt.neededTitle')} onClose={close}>
      <p>{translate(save ? 'auth.prompt.saveText' : 'auth.prompt.neededText')}</p>
      {Form ? createElement(Form, { reason: prompt.reason }) : <EmptyState text={translate('auth.unavailable')} />}
      <CloseRow onClose={close} />
    </Dialog>
  );
}

export function Overlays({ showLoading }: { readonly showLoading: boolean }) {
  return (
    <>
      <DebugStats />
      <AnnouncementBanner />
      <ChatNoticeBanner />
      <ObjectDialog />
      <PhysicalWhiteboardDialog />
      <ProfileCard />
      <GameRules />
      <SignInPrompt />
      <SaveAccountCard />
      <GateDialog deps={pageDoors} />
      <LeadRequestDialog store={appStore} actions={officeSession} />
      <WaveCard store={appStore} actions={officeSession} />
      <KnockDialog store={appStore} actions={officeSession} />
      <NearbyAnnouncer store={appStore} />
      <ReminderHost />
      {showLoading && <LoadingScreen overlay />}
    </>
  );
}
