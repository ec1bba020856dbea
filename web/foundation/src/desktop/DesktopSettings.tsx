// The desktop section of the settings: the host's own preferences, sharing
// of the active app and automatic mini mode.
import { useId, type ReactNode } from 'react';
import { translate } from '../i18n/locale';
import type { MessageKey } from '../i18n/keys';
import { appStore, useStore } from '../store';
import { hideBrokenIcon, offeredCatalogue } from './activityCatalogue';
import { activityLabel } from './activityLabel';
import { postToHost } from './hostBridge';
import { desktopIntegration, hostFlags, saveDesktopPolicy } from './install';
import type { DesktopPolicy } from './policy';

function Switch({
  label,
  checked,
  disabled,
  onChange,
  children,
}: {
  readonly label: string;
  readonly checked: boolean;
  readonly disabled: boolean;
  readonly onChange: (on: boolean) => void;
  readonly children?: ReactNode;
}) {
  return (
    <div className="desktop-switch">
      <label className="choice">
        <input
          type="checkbox"
          checked={checked}
          disabled={disabled}
          onChange={(event) => {
            onChange(event.target.checked);
          }}
        />
        {label}
      </label>
      {children}
    </div>
  );
}

function savePolicy(change: Partial<DesktopPolicy>): void {
  if (!saveDesktopPolicy(change)) appStore.toast(translate('desktop.settings.saveFailed'));
}

// Why a setting cannot be used here.
function unavailableKey(): MessageKey | null {
  if (hostFlags.commands) return null;
  const windows = /Windows/u.test(navigator.userAgent);
  return hostFlags.desktop && windows ? 'desktop.settings.unsupported' : 'desktop.settings.needsApp';
}

export function DesktopSettings() {
  const prefs = useStore((state) => state.nativePrefs);
  const policy = useStore((state) => state.desktopPolicy);
  const scheduled = useStore((state) => state.updateScheduled);
  const titleId = useId();
  const unavailable = unavailableKey();
  const off = unavailable !== null;
  const hostOff = off || prefs === null;
  const apps = offeredCatalogue(hostFlags.catalogueSize);

  return (
    <fieldset className="setting desktop-settings" aria-labelledby={titleId} data-desktop-settings="">
      <legend id={titleId}>{translate('desktop.settings.title')}</legend>
      {unavailable && <p className="setting-note">{translate(unavailable)}</p>}
      <Switch
        label={translate('desktop.settings.gpu')}
        checked={prefs?.gpu ?? false}
        disabled={hostOff}
        onChange={(on) => postToHost('gpu', { enabled: on })}
      >
        {prefs && prefs.gpu !== prefs.runningGpu && <p className="setting-note">{translate('desktop.settings.restart')}</p>}
      </Switch>
      <Switch
        label={translate('desktop.settings.updates')}
        checked={prefs?.updates ?? false}
        disabled={hostOff || !prefs.enrolled}
        onChange={(on) => postToHost('updates', { enabled: on })}
      >
        {prefs?.checking && <p className="setting-note">{translate('desktop.settings.checking')}</p>}
        {prefs && prefs.updates && prefs.pending !== '' && (
          <p className="setting-note">
            {translate(scheduled ? 'desktop.settings.installScheduled' : 'desktop.settings.pending', { version: prefs.pending })}{' '}
            {!scheduled && (
              <button
                type="button"
                className="button"
                onClick={() => {
                  desktopIntegration.scheduleUpdate();
                }}
              >
                {translate('desktop.settings.installIdle')}
              </button>
            )}
          </p>
        )}
      </Switch>
      <Switch
        label={translate('desktop.settings.share')}
        checked={policy.share}
        disabled={off}
        onChange={(on) => {
          savePolicy({ share: on });
        }}
      >
        <fieldset className="activity-apps" disabled={off || !policy.share}>
          <legend>{translate('desktop.settings.apps')}</legend>
          {apps.map((app) => (
            <label key={app.id} className="choice activity-app">
              <input
                type="checkbox"
                value={app.id}
                checked={policy.apps.includes(app.id)}
                onChange={(event) => {
                  const without = policy.apps.filter((id) => id !== app.id);
                  savePolicy({ apps: event.target.checked ? [...without, app.id] : without });
                }}
              />
              <img src={app.icon} alt="" width={16} height={16} onError={hideBrokenIcon} />
              {activityLabel(app)}
            </label>
          ))}
        </fieldset>
      </Switch>
      <Switch
        label={translate('desktop.settings.autoCall')}
        checked={policy.autoCall}
        disabled={off}
        onChange={(on) => {
          savePolicy({ autoCall: on });
        }}
      />
      <Switch
        label={translate('desktop.settings.autoDesk')}
        checked={policy.autoDesk}
        disabled={off}
        onChange={(on) => {
          savePolicy({ autoDesk: on });
        }}
      />
      <p className="setting-row">
        {translate('desktop.settings.version')}: <span data-installed-version="">{prefs?.version ?? '—'}</span>
      </p>
    </fieldset>
  );
}
