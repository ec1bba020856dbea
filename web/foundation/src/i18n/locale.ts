// The page's language: which of the two tables speaks, how a key becomes a
// text, and who is told when the language changes.
import { LOCAL_KEYS, readText, writeText } from '../store/storage';
import type { MessageKey, MessageParams } from './keys';
import { en, ru } from './tables';

export type Locale = 'en' | 'ru';
export type { MessageParams } from './keys';

const TABLES: Readonly<Record<Locale, Readonly<Record<string, string>>>> = { en, ru };

export function isLocale(value: unknown): value is Locale {
  return value === 'en' || value === 'ru';
}

// The address decides alone when it has `lang` (anything but "en" is
// Russian); otherwise the stored choice, else Russian.
export function chooseInitialLocale(search: string, stored: string | null): Locale {
  const query = new URLSearchParams(search);
  if (query.has('lang')) return query.get('lang') === 'en' ? 'en' : 'ru';
  return isLocale(stored) ? stored : 'ru';
}

export function addressHasLang(search: string = window.location.search): boolean {
  return new URLSearchParams(search).has('lang');
}

let locale: Locale = 'ru';
const listeners = new Set<() => void>();

function applyToDocument(): void {
  if (typeof document !== 'undefined') document.documentElement.lang = locale;
}

// Module initialisation: choose the language and mark the document.
export function initLocale(search: string = window.location.search): Locale {
  locale = chooseInitialLocale(search, readText(LOCAL_KEYS.locale));
  applyToDocument();
  return locale;
}

export function currentLocale(): Locale {
  return locale;
}

export function hasKey(key: string): key is MessageKey {
  return Object.hasOwn(en, key);
}

// The current language's text, else the English one, else the key; then
// each parameter replaces the first "{name}" of the text.
export function translate(key: MessageKey, params?: MessageParams): string {
  const table = TABLES[locale];
  let text = (Object.hasOwn(table, key) ? table[key] : undefined) ?? (hasKey(key) ? en[key] : key);
  if (params) {
    for (const [name, value] of Object.entries(params)) {
      text = text.replace(`{${name}}`, () => String(value));
    }
  }
  return text;
}

// Ignored unless "en" or "ru". A storage failure is passed on only in strict
// mode, and then the language stays as it was.
export function setLocale(next: string, strict = false): void {
  if (!isLocale(next)) return;
  try {
    writeText(LOCAL_KEYS.locale, next);
  } catch (error) {
    if (strict) throw error;
  }
  locale = next;
  applyToDocument();
  for (const listener of [...listeners]) listener();
}

export function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

// The default area names of a new office and their keys.
const AREA_KEYS: ReadonlyMap<string, MessageKey> = new Map<string, MessageKey>([
  ['Reception', 'area.reception'],
  ['Individual desks', 'area.desks'],
  ['Social area', 'area.social'],
  ['Aurora room', 'area.aurora'],
  ['Boardroom', 'area.boardroom'],
  ['Horizon room', 'area.horizon'],
  ['Focus room (members)', 'area.focus'],
  ['Offices hall', 'area.officesHall'],
  ['Lounge', 'area.lounge'],
  ['Courtyard', 'area.courtyard'],
  ['Garden', 'area.courtyard'],
  ['Garden walk', 'area.courtyard'],
  ['Garden lounge', 'area.gardenLounge'],
  ['Kitchen', 'area.kitchen'],
  ['Entrance', 'area.entrance'],
  ['Studio', 'area.studio'],
  ['Hall', 'area.floorHall'],
]);

const SEPARATOR = ' · ';

// Map area names are written in English by the office's creator; the first
// segment of a default name is shown in the page's language.
export function localizeAreaName(name: string): string {
  const [first = '', ...rest] = name.split(SEPARATOR);
  const key = AREA_KEYS.get(first);
  const office = /^Office (\d+)$/u.exec(first);
  let head = first;
  if (key !== undefined) head = translate(key);
  else if (office) head = translate('area.office', { number: office[1] ?? '' });
  return [head, ...rest].join(SEPARATOR);
}

// The language is chosen when this module initialises, before the store and
// the router read their state.
if (typeof window !== 'undefined') initLocale();
