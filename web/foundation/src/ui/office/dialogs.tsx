// The office's dialogs; at most one is open at a time.
import { useId, useState, useSyncExternalStore } from 'react';
import { LazyAdminDialog, LazyMediaSettings, LazyShortcutsDialog, LazyWorkspaceDialog } from '../../boot/lazyModules';
import { ProfileDialog } from '../../accounts/ProfileDialog';
import { DesktopSettings } from '../../desktop/DesktopSettings';
import { DiagnosticsSetting } from '../../diagnostics/DiagnosticsSetting';
import { changeLanguage } from '../../i18n/changeLanguage';
import { currentLocale, subscribe, translate, type Locale } from '../../i18n/locale';
import { InviteDialog } from '../../invites/InviteDialog';
import { ProviderPanel } from '../../providers/ProviderPanel';
import { NewSpaceDialog } from '../../spaces/NewSpaceDialog';
import { appStore } from '../../store';
import { CloseRow } from '../CloseRow';
import { Dialog } from '../Dialog';
import { EmptyState } from '../EmptyState';
import { Lazy } from '../Lazy';

export type DialogName = 'media' | 'settings' | 'avatar' | 'workspace' | 'admin' | 'keys' | 'space' | 'invite';
export type SettingsSection = 'general' | 'audio' | 'video';

export interface OpenDialog {
  readonly name: DialogName;
  readonly section?: SettingsSection;
}

const LANGUAGES: readonly (readonly [Locale, 'settings.language.en' | 'settings.language.ru'])[] = [
  ['en', 'settings.language.en'],
  ['ru', 'settings.language.ru'],
];

function LanguageSetting() {
  const locale = useSyncExternalStore(subscribe, currentLocale);
  const [busy, setBusy] = useState(false);
  const labelId = useId();
  return (
    <fieldset className="setting" aria-labelledby={labelId} disabled={busy}>
      <legend id={labelId}>{translate('settings.language')}</legend>
      {LANGUAGES.map(([value, label]) => (
        <label key={value} className="choice">
          <input
            type="radio"
            name="display-language"
            value={value}
            checked={locale === value}
            onChange={() => {
              setBusy(true);
              void changeLanguage(value, appStore).finally(() => {
                setBusy(false);
              });
            }}
          />
          {translate(label)}
        </label>
      ))}
    </fieldset>
  );
}

function SettingsDialog({ section, onClose }: { readonly section: SettingsSection; readonly onClose: () => void }) {
  return (
    <Dialog title={translate('settings.title')} onClose={onClose} className="settings-dialog">
      <div data-section={section}>
        {section === 'general' ? (
          <>
            <LanguageSetting />
            <ProviderPanel />
            <DesktopSettings />
            <DiagnosticsSetting />
          </>
        ) : (
          <EmptyState text={translate(section === 'audio' ? 'settings.audio.unavailable' : 'settings.video.unavailable')} />
        )}
      </div>
      <CloseRow onClose={onClose} />
    </Dialog>
  );
}

export function OfficeDialog({ dialog, onClose }: { readonly dialog: OpenDialog; readonly onClose: () => void }) {
  switch (dialog.name) {
    case 'settings':
      return <SettingsDialog section={dialog.section ?? 'general'} onClose={onClose} />;
    case 'avatar':
      return <ProfileDialog onClose={onClose} />;
    case 'space':
      return <NewSpaceDialog onClose={onClose} />;
    case 'invite':
      return <InviteDialog onClose={onClose} />;
    case 'media':
      return (
        <Lazy onClose={onClose}>
          <LazyMediaSettings onClose={onClose} />
        </Lazy>
      );
    case 'workspace':
      return (
        <Lazy onClose={onClose}>
          <LazyWorkspaceDialog onClose={onClose} />
        </Lazy>
      );
    case 'admin':
      return (
        <Lazy onClose={onClose}>
          <LazyAdminDialog onClose={onClose} />
        </Lazy>
      );
    case 'keys':
      return (
        <Lazy onClose={onClose}>
          <LazyShortcutsDialog onClose={onClose} />
        </Lazy>
      );
  }
}
