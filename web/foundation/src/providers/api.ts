// The provider connections of the own account: reading them, connecting
// (start, finish), settings and disconnecting. Connections are personal:
// guests have none.
import { providerRequest, timeoutSignal } from '../api/request';
import type {
  ProviderConnection,
  ProviderDisconnectResult,
  ProviderFinishResult,
  ProviderId,
  ProvidersResponse,
  ProviderSettingKey,
  ProviderStartResult,
} from '@zarn/contract';
import { isPlainObject } from '../store/storage';

export const PROVIDERS: readonly ProviderId[] = ['google', 'spotify', 'github'];
export const LIST_TIMEOUT_MS = 12_000;

export function isProviderId(value: unknown): value is ProviderId {
  return value === 'google' || value === 'spotify' || value === 'github';
}

function connectionOf(value: unknown): ProviderConnection | null {
  if (!isPlainObject(value)) return null;
  const flag = (key: string) => (typeof value[key] === 'boolean' ? { [key]: value[key] } : {});
  return {
    available: value['available'] === true,
    connected: value['connected'] === true,
    reconnect: value['reconnect'] === true,
    label: typeof value['label'] === 'string' ? value['label'] : '',
    ...flag('before'),
    ...flag('start'),
    ...flag('sound'),
    ...flag('share'),
  };
}

export type Connections = Readonly<Partial<Record<ProviderId, ProviderConnection>>>;

export interface ProviderList {
  readonly connections: Connections;
  readonly installURL: string;
}

export function providerListOf(body: unknown): ProviderList | null {
  if (!isPlainObject(body) || !isPlainObject(body['connections'])) return null;
  const connections: Partial<Record<ProviderId, ProviderConnection>> = {};
  for (const provider of PROVIDERS) {
    const read = connectionOf(body['connections'][provider]);
    if (read) connections[provider] = read;
  }
  return { connections, installURL: typeof body['installURL'] === 'string' ? body['installURL'] : '' };
}

// GET /api/providers, given at most `ms` (12000 ms for the panel, 8000 ms
// for the reminders' check).
export async function loadProviders(ms: number = LIST_TIMEOUT_MS, outer?: AbortSignal): Promise<ProviderList> {
  const limited = timeoutSignal(ms, outer);
  try {
    const list = providerListOf(await providerRequest<ProvidersResponse>('', 'GET', undefined, limited.signal));
    if (!list) throw new Error('not a provider list');
    return list;
  } finally {
    limited.cancel();
  }
}

export async function startConnection(provider: ProviderId): Promise<ProviderStartResult> {
  const answer = await providerRequest(`/${provider}/start`, 'POST', {});
  if (!isPlainObject(answer) || typeof answer['authorizeURL'] !== 'string' || typeof answer['receipt'] !== 'string')
    throw new Error('not a start answer');
  return {
    authorizeURL: answer['authorizeURL'],
    receipt: answer['receipt'],
    expiresIn: typeof answer['expiresIn'] === 'number' ? answer['expiresIn'] : 0,
  };
}

export async function finishConnection(provider: ProviderId, receipt: string, confirm: boolean): Promise<ProviderFinishResult> {
  const answer = await providerRequest(`/${provider}/finish`, 'POST', { receipt, confirm });
  const stage = isPlainObject(answer) ? answer['stage'] : undefined;
  if (stage !== 'pending' && stage !== 'confirm' && stage !== 'connected' && stage !== 'denied') throw new Error('not a finish answer');
  const label = isPlainObject(answer) && typeof answer['label'] === 'string' ? answer['label'] : undefined;
  return label === undefined ? { stage } : { stage, label };
}

export async function changeSetting(provider: ProviderId, key: ProviderSettingKey, value: boolean): Promise<void> {
  await providerRequest(`/${provider}`, 'PATCH', { key, value });
}

// True when the provider itself still holds an authorisation the user may
// want to remove there.
export async function disconnect(provider: ProviderId): Promise<boolean> {
  const answer = await providerRequest<ProviderDisconnectResult>(`/${provider}`, 'DELETE');
  return isPlainObject(answer) && answer['checkProviderPermissions'];
}
