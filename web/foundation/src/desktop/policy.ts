// DesktopPolicy: what the member lets the desktop app do, kept per member
// and space in local storage. A missing or damaged record means defaults:
// only the literal value true switches a field on.
import { ACTIVITY_CATALOGUE } from './activityCatalogue';
import { isPlainObject, localKeyFor, readJson, writeText } from '../store/storage';

export interface DesktopPolicy {
  // Open mini mode when leaving the app during a live call.
  readonly autoCall: boolean;
  // Open mini mode when leaving the app while sitting at the own desk.
  readonly autoDesk: boolean;
  // Cover the office while the separate mini window is open.
  readonly blankOffice: boolean;
  // Show my active app.
  readonly share: boolean;
  // The apps that may be shown.
  readonly apps: readonly string[];
}

export const DEFAULT_POLICY: DesktopPolicy = { autoCall: false, autoDesk: false, blankOffice: false, share: false, apps: [] };

const KNOWN_APPS: ReadonlySet<string> = new Set(ACTIVITY_CATALOGUE.map((e) => e.id));

export function policyKey(slug: string, ownId: number): string | null {
  return slug !== '' && ownId > 0 ? localKeyFor.desktopPolicy(slug, ownId) : null;
}

export function readPolicy(saved: unknown): DesktopPolicy {
  if (!isPlainObject(saved)) return DEFAULT_POLICY;
  const apps = Array.isArray(saved['apps']) ? saved['apps'] : [];
  return {
    autoCall: saved['autoCall'] === true,
    autoDesk: saved['autoDesk'] === true,
    blankOffice: saved['blankOffice'] === true,
    share: saved['share'] === true,
    apps: [...new Set(apps.filter((id): id is string => typeof id === 'string' && KNOWN_APPS.has(id)))],
  };
}

export function loadPolicy(key: string): DesktopPolicy {
  return readPolicy(readJson(key));
}

// Merges the change and writes it; a refused write is passed on and the
// caller keeps the policy it had.
export function writePolicy(key: string, current: DesktopPolicy, change: Partial<DesktopPolicy>): DesktopPolicy {
  const next = readPolicy({ ...current, ...change });
  writeText(key, JSON.stringify(next));
  return next;
}
