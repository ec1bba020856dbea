// "Connected accounts": the member's Google Calendar, Spotify and GitHub
// connections with their settings. Connecting opens the provider's page
// (through the desktop host when it can, else as a link), then polls until
// the user allowed or refused access, and asks for a last confirmation.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ProviderConnection, ProviderId, ProviderSettingKey } from '@zarn/contract';
import { openProviderInHost } from '../desktop/hostBridge';
import { onPageEvent, sendPageEvent } from '../events/pageEvents';
import { translate } from '../i18n/locale';
import type { MessageKey } from '../i18n/keys';
import { useStore } from '../store';
import { changeSetting, disconnect, finishConnection, loadProviders, PROVIDERS, startConnection, type ProviderList } from './api';
import { FlowPoller, forgetFlow, loadFlow, saveFlow, type PendingFlow } from './flow';
import { isGitHubAddress } from './links';

const NAMES: Readonly<Record<ProviderId, MessageKey>> = {
  google: 'provider.name.google',
  spotify: 'provider.name.spotify',
  github: 'provider.name.github',
};

const SETTINGS: Readonly<Record<ProviderId, readonly (readonly [ProviderSettingKey, MessageKey])[]>> = {
  google: [
    ['before', 'provider.setting.before'],
    ['start', 'provider.setting.start'],
    ['sound', 'provider.setting.sound'],
  ],
  spotify: [['share', 'provider.setting.shareTrack']],
  github: [['share', 'provider.setting.sharePulls']],
};

interface Confirming {
  readonly flow: PendingFlow;
  readonly label: string;
}

function AuthorizationLink({ address }: { readonly address: string }) {
  return (
    <a
      className="button"
      href={address}
      target="_blank"
      rel="noopener noreferrer"
      onClick={(event) => {
        if (openProviderInHost(address)) event.preventDefault();
      }}
    >
      {translate('provider.openAuthorization')}
    </a>
  );
}

interface RowProps {
  readonly provider: ProviderId;
  readonly connection: ProviderConnection;
  readonly userId: number;
}

function ProviderRow({ provider, connection, userId }: RowProps) {
  // Waiting for the user on the provider's page (kept for the tab), then
  // waiting for the last confirmation here.
  const [pending, setPending] = useState<PendingFlow | null>(() => loadFlow(userId, provider));
  const [confirming, setConfirming] = useState<Confirming | null>(null);
  // A changed setting shows at once; the override holds until the list is
  // reloaded (a new connection record) or the change failed.
  const [override, setOverride] = useState<{
    readonly base: ProviderConnection;
    readonly values: Partial<Record<ProviderSettingKey, boolean>>;
  } | null>(null);
  const [message, setMessage] = useState('');
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const name = translate(NAMES[provider]);
  const titleId = `provider-${provider}`;

  useEffect(() => {
    if (pending === null) return undefined;
    const poller = new FlowPoller(provider, pending.receipt, (outcome) => {
      setPending(null);
      if (outcome.stage === 'confirm') {
        setConfirming({ flow: pending, label: outcome.label });
        return;
      }
      forgetFlow(userId, provider);
      if (outcome.stage === 'connected') sendPageEvent('zarn:provider-change');
      else setMessage(translate(outcome.stage === 'denied' ? 'provider.denied' : 'provider.failed'));
    });
    poller.start();
    return () => {
      poller.stop();
    };
  }, [provider, userId, pending]);

  const act = async (task: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setMessage('');
    try {
      await task();
    } catch {
      setMessage(translate('provider.failed'));
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const connect = () =>
    act(async () => {
      const started = await startConnection(provider);
      const flow = { receipt: started.receipt, authorizeURL: started.authorizeURL };
      saveFlow(userId, provider, flow);
      openProviderInHost(started.authorizeURL);
      setPending(flow);
    });

  const confirm = (flow: PendingFlow) =>
    act(async () => {
      try {
        await finishConnection(provider, flow.receipt, true);
      } finally {
        forgetFlow(userId, provider);
        setConfirming(null);
      }
      sendPageEvent('zarn:provider-change');
    });

  const cancel = () => {
    forgetFlow(userId, provider);
    setPending(null);
    setConfirming(null);
  };

  const toggle = (key: ProviderSettingKey, value: boolean) => {
    setOverride((was) => ({ base: connection, values: { ...(was?.base === connection ? was.values : {}), [key]: value } }));
    return act(async () => {
      try {
        await changeSetting(provider, key, value);
      } catch (error) {
        setOverride(null);
        throw error;
      }
      sendPageEvent('zarn:provider-change');
    });
  };
  const settingOf = (key: ProviderSettingKey): boolean =>
    (override?.base === connection ? override.values[key] : undefined) ?? connection[key] === true;

  const drop = () =>
    act(async () => {
      const check = await disconnect(provider);
      if (check) setMessage(translate('provider.disconnected'));
      sendPageEvent('zarn:provider-change');
    });

  const { available, connected, reconnect } = connection;
  return (
    <li className="provider" aria-labelledby={titleId} data-provider={provider}>
      <h4 id={titleId}>{name}</h4>
      <p className="provider-state">
        {!available
          ? translate('provider.unavailable')
          : connected
            ? connection.label !== ''
              ? translate('provider.connectedAs', { label: connection.label })
              : translate('provider.connected')
            : translate('provider.notConnected')}
      </p>
      {connected && reconnect && (
        <p className="provider-reconnect" role="status">
          {translate('provider.reconnect')}
        </p>
      )}

      {connected && !reconnect && (
        <div className="provider-settings">
          {SETTINGS[provider].map(([key, label]) => (
            <label key={key} className="choice">
              <input
                type="checkbox"
                checked={settingOf(key)}
                disabled={busy}
                onChange={(event) => {
                  void toggle(key, event.target.checked);
                }}
              />
              {translate(label)}
            </label>
          ))}
        </div>
      )}

      {pending !== null && (
        <div className="provider-flow">
          <p role="status">{translate('provider.waiting')}</p>
          <AuthorizationLink address={pending.authorizeURL} />
          <button type="button" className="button" onClick={cancel}>
            {translate('provider.cancel')}
          </button>
        </div>
      )}

      {confirming !== null && (
        <div className="provider-flow" role="group" aria-label={translate('provider.confirmTitle', { name })}>
          <p>
            <strong>{translate('provider.confirmTitle', { name })}</strong>
          </p>
          {confirming.label !== '' && <p>{translate('provider.confirmAccount', { label: confirming.label })}</p>}
          <button
            type="button"
            className="button primary"
            disabled={busy}
            onClick={() => {
              void confirm(confirming.flow);
            }}
          >
            {translate('provider.confirm')}
          </button>
          <button type="button" className="button" disabled={busy} onClick={cancel}>
            {translate('provider.cancel')}
          </button>
        </div>
      )}

      <div className="provider-actions">
        {available && pending === null && confirming === null && (!connected || reconnect) && (
          <button
            type="button"
            className="button primary"
            disabled={busy}
            onClick={() => {
              void connect();
            }}
          >
            {translate('provider.connect')}
          </button>
        )}
        {connected && (
          <button
            type="button"
            className="button"
            disabled={busy}
            onClick={() => {
              void drop();
            }}
          >
            {translate('provider.disconnect')}
          </button>
        )}
      </div>
      <p className="provider-message" role="status" aria-live="polite">
        {message}
      </p>
    </li>
  );
}

type ListState = { readonly stage: 'loading' } | { readonly stage: 'failed' } | { readonly stage: 'ready'; readonly list: ProviderList };

export function ProviderPanel() {
  const userId = useStore((state) => state.meId);
  const guest = useStore((state) => state.kind === 'guest' || state.role === 'guest');
  const [state, setState] = useState<ListState>({ stage: 'loading' });
  const generation = useRef(0);

  const load = useCallback(() => {
    const run = ++generation.current;
    loadProviders().then(
      (list) => {
        if (run === generation.current) setState({ stage: 'ready', list });
      },
      () => {
        if (run === generation.current) setState({ stage: 'failed' });
      },
    );
  }, []);

  useEffect(() => {
    if (guest) return undefined;
    load();
    const off = onPageEvent('zarn:provider-change', load);
    return () => {
      off();
      generation.current += 1;
    };
  }, [guest, load]);

  return (
    <section className="provider-panel" aria-labelledby="provider-panel-title">
      <h3 id="provider-panel-title">{translate('provider.title')}</h3>
      {guest ? (
        <p>{translate('provider.guest')}</p>
      ) : state.stage === 'loading' ? (
        <p role="status">{translate('provider.loading')}</p>
      ) : state.stage === 'failed' ? (
        <div role="alert">
          <p>{translate('provider.loadFailed')}</p>
          <button
            type="button"
            className="button"
            onClick={() => {
              setState({ stage: 'loading' });
              load();
            }}
          >
            {translate('provider.retry')}
          </button>
        </div>
      ) : (
        <>
          <ul className="provider-list">
            {PROVIDERS.map((provider) => {
              const connection = state.list.connections[provider];
              return connection ? <ProviderRow key={provider} provider={provider} connection={connection} userId={userId} /> : null;
            })}
          </ul>
          {state.list.connections.github?.connected === true && isGitHubAddress(state.list.installURL) && (
            <a href={state.list.installURL} target="_blank" rel="noopener noreferrer">
              {translate('provider.installApp')}
            </a>
          )}
        </>
      )}
    </section>
  );
}
