// Provider connections and the authorisations that make them.
import type { Database } from 'better-sqlite3';
import type { ProviderId, ProviderSettingKey } from '@zarn/contract';
import { newToken, tokenHash, TOKEN_SHAPE } from '../accounts/secrets';
import { FLOW_TTL_MS, GRANT_TTL_MS, PROVIDERS } from './catalogue';

export interface Connection {
  readonly label: string;
  readonly settings: Readonly<Partial<Record<ProviderSettingKey, boolean>>>;
  readonly expiresAt: number;
}

export type FlowStage = 'pending' | 'authorized' | 'denied';

export interface Flow {
  readonly receiptHash: string;
  readonly userId: number;
  readonly provider: ProviderId;
  readonly stage: FlowStage;
  readonly label: string | null;
  readonly expiresAt: number;
}

interface FlowRow {
  receipt_hash: string;
  user_id: number;
  provider: ProviderId;
  stage: FlowStage;
  label: string | null;
  expires_at: number;
}

const flowOf = (row: FlowRow | undefined): Flow | null =>
  row
    ? {
        receiptHash: row.receipt_hash,
        userId: row.user_id,
        provider: row.provider,
        stage: row.stage,
        label: row.label,
        expiresAt: row.expires_at,
      }
    : null;

const FLOW_COLUMNS = 'receipt_hash, user_id, provider, stage, label, expires_at';

export function connection(db: Database, userId: number, provider: ProviderId): Connection | null {
  const row = db
    .prepare('SELECT label, settings, expires_at FROM provider_connections WHERE user_id = ? AND provider = ?')
    .get(userId, provider) as { label: string; settings: string; expires_at: number } | undefined;
  if (!row) return null;
  return {
    label: row.label,
    settings: { ...PROVIDERS[provider].settings, ...(JSON.parse(row.settings) as object) },
    expiresAt: row.expires_at,
  };
}

// The receipt goes to the page that polls; the state goes into the consent
// page's address. Neither can be derived from the other.
export function startFlow(db: Database, userId: number, provider: ProviderId, now: number): { receipt: string; state: string } {
  const receipt = newToken();
  const state = newToken();
  db.prepare('DELETE FROM provider_flows WHERE expires_at <= ?').run(now);
  db.prepare(
    'INSERT INTO provider_flows (receipt_hash, state_hash, user_id, provider, stage, created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
  ).run(tokenHash(receipt), tokenHash(state), userId, provider, 'pending', now, now + FLOW_TTL_MS);
  return { receipt, state };
}

// A flow still waiting for its consent page, by the page's state.
export function pendingFlowByState(db: Database, provider: ProviderId, state: string, now: number): Flow | null {
  if (!TOKEN_SHAPE.test(state)) return null;
  return flowOf(
    db
      .prepare(`SELECT ${FLOW_COLUMNS} FROM provider_flows WHERE state_hash = ? AND provider = ? AND stage = 'pending' AND expires_at > ?`)
      .get(tokenHash(state), provider, now) as FlowRow | undefined,
  );
}

export function flowByReceipt(db: Database, userId: number, provider: ProviderId, receipt: string): Flow | null {
  if (!TOKEN_SHAPE.test(receipt)) return null;
  return flowOf(
    db
      .prepare(`SELECT ${FLOW_COLUMNS} FROM provider_flows WHERE receipt_hash = ? AND user_id = ? AND provider = ?`)
      .get(tokenHash(receipt), userId, provider) as FlowRow | undefined,
  );
}

export function answerFlow(db: Database, receiptHash: string, allowed: boolean, label: string | null): void {
  db.prepare("UPDATE provider_flows SET stage = ?, label = ? WHERE receipt_hash = ? AND stage = 'pending'").run(
    allowed ? 'authorized' : 'denied',
    label,
    receiptHash,
  );
}

export function dropFlow(db: Database, receiptHash: string): void {
  db.prepare('DELETE FROM provider_flows WHERE receipt_hash = ?').run(receiptHash);
}

// Connecting again (after the grant ran out) keeps the settings.
export function connect(db: Database, userId: number, provider: ProviderId, label: string, now: number): void {
  db.prepare(
    `INSERT INTO provider_connections (user_id, provider, label, connected_at, expires_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (user_id, provider) DO UPDATE SET label = excluded.label, connected_at = excluded.connected_at, expires_at = excluded.expires_at`,
  ).run(userId, provider, label, now, now + GRANT_TTL_MS);
}

export function saveSetting(db: Database, userId: number, provider: ProviderId, key: ProviderSettingKey, value: boolean): boolean {
  return (
    db
      .prepare('UPDATE provider_connections SET settings = json_set(settings, ?, json(?)) WHERE user_id = ? AND provider = ?')
      .run(`$.${key}`, JSON.stringify(value), userId, provider).changes === 1
  );
}

export function disconnect(db: Database, userId: number, provider: ProviderId): boolean {
  return db.prepare('DELETE FROM provider_connections WHERE user_id = ? AND provider = ?').run(userId, provider).changes === 1;
}
