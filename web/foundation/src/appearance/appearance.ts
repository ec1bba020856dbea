// The page's colour appearance: the saved choice, the operating system's
// preference for "system", and other tabs changing it.
import { LOCAL_KEYS, readText } from '../store/storage';

export const APPEARANCES = [
  'system',
  'light',
  'dark',
  'black',
  'coal',
  'pearl',
  'paper',
  'fog',
  'midnight',
  'arctic',
  'storm',
  'amber',
  'terracotta',
  'pine',
  'moss',
  'neon',
  'dalton',
  'mono',
  'pastel',
] as const;

export type Appearance = (typeof APPEARANCES)[number];
export type ResolvedAppearance = Exclude<Appearance, 'system'>;

export const DEFAULT_APPEARANCE: Appearance = 'pearl';

const DARK_APPEARANCES: ReadonlySet<ResolvedAppearance> = new Set<ResolvedAppearance>([
  'dark',
  'black',
  'coal',
  'midnight',
  'storm',
  'amber',
  'pine',
  'neon',
]);

export function isAppearance(value: unknown): value is Appearance {
  return typeof value === 'string' && (APPEARANCES as readonly string[]).includes(value);
}

export function savedAppearance(): Appearance {
  const saved = readText(LOCAL_KEYS.appearance);
  return isAppearance(saved) ? saved : DEFAULT_APPEARANCE;
}

export function resolveAppearance(choice: Appearance, systemDark: boolean): ResolvedAppearance {
  if (choice !== 'system') return choice;
  return systemDark ? 'dark' : 'light';
}

export function schemeOf(resolved: ResolvedAppearance): 'dark' | 'light' {
  return DARK_APPEARANCES.has(resolved) ? 'dark' : 'light';
}

function systemPrefersDark(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-color-scheme: dark)').matches;
}

export function applyAppearance(choice: Appearance = savedAppearance(), root: HTMLElement = document.documentElement): void {
  const resolved = resolveAppearance(choice, systemPrefersDark());
  root.dataset['appearance'] = resolved;
  root.dataset['appearanceScheme'] = schemeOf(resolved);
}

let installed = false;

// Applies the saved appearance now and keeps it current: another tab writing
// the key, or the system scheme changing while "system" is chosen.
export function installAppearance(): void {
  applyAppearance();
  if (installed) return;
  installed = true;
  window.addEventListener('storage', (event) => {
    if (event.key === LOCAL_KEYS.appearance || event.key === null) applyAppearance();
  });
  if (typeof window.matchMedia === 'function') {
    window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
      if (savedAppearance() === 'system') applyAppearance();
    });
  }
}
