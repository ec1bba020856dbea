// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { failWrites, restoreStorage } from '../test/storageFault';
import { chooseInitialLocale, currentLocale, hasKey, initLocale, localizeAreaName, setLocale, subscribe, translate } from './locale';
import type { MessageKey } from './keys';
import { en, ru } from './tables';

const placeholders = (text: string) => [...text.matchAll(/\{([A-Za-z0-9_]+)\}/gu)].map((match) => match[1]).sort();

describe('translation tables', () => {
  it('have the same keys, each with the same placeholders, none used twice', () => {
    expect(Object.keys(ru).sort()).toEqual(Object.keys(en).sort());
    for (const key of Object.keys(en) as MessageKey[]) {
      const names = placeholders(en[key]);
      expect(placeholders(ru[key]), key).toEqual(names);
      expect(new Set(names).size, key).toBe(names.length);
      expect(ru[key].trim(), key).not.toBe('');
    }
  });

  it('have every key that the page code and the world model name', () => {
    const sources = import.meta.glob<string>(
      ['../**/*.{ts,tsx}', '../../../world/src/**/*.ts', '!../**/*.test.{ts,tsx}', '!../../../world/src/**/*.test.ts', '!./messages/**'],
      {
        query: '?raw',
        import: 'default',
        eager: true,
      },
    );
    const namespaces = new Set(Object.keys(en).map((key) => key.split('.')[0]));
    const used = new Set<string>();
    expect(Object.keys(sources).length).toBeGreaterThan(20);
    for (const source of Object.values(sources)) {
      for (const match of source.matchAll(/['"`]([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9]+)+)['"`]/gu)) {
        const text = match[1] ?? '';
        if (namespaces.has(text.split('.')[0])) used.add(text);
      }
    }
    expect(used.size).toBeGreaterThan(100);
    expect([...used].filter((key) => !hasKey(key))).toEqual([]);
  });

  it('quote the texts of the system where it gives them', () => {
    expect(en['webUpdate.notice']).toBe('There’s a new Zarn interface.');
    expect(en['conn.reconnecting']).toBe('Reconnecting…');
    expect(en['welcome.title']).toBe('Welcome to your office');
    expect(en['area.office']).toBe('Office {number}');
    expect(en['status.available']).toBe('Available');
    expect(en['status.away']).toBe('Away');
    expect(en['door.request']).toBe('{name} is knocking on {area}.');
  });
});

describe('choosing the language at start', () => {
  it.each([
    ['?lang=en', 'ru', 'en'],
    ['?lang=ru', 'en', 'ru'],
    ['?lang=de', 'en', 'ru'],
    ['?lang=', 'en', 'ru'],
    ['', 'en', 'en'],
    ['', 'ru', 'ru'],
    ['', 'fr', 'ru'],
    ['', null, 'ru'],
  ])('address %j with stored %j gives %s', (search, stored, expected) => {
    expect(chooseInitialLocale(search, stored)).toBe(expected);
  });

  it('marks the document with the language', () => {
    localStorage.setItem('zarn.locale', 'en');
    initLocale('');
    expect(document.documentElement.lang).toBe('en');
    initLocale('?lang=de');
    expect(document.documentElement.lang).toBe('ru');
  });
});

describe('translate', () => {
  beforeEach(() => {
    localStorage.clear();
    setLocale('ru');
  });
  afterEach(() => {
    restoreStorage();
  });

  it.each([
    ['the current language', 'join.title', undefined, 'Войти в Zarn'],
    ['a parameter in place of its placeholder', 'area.office', { number: 12 }, 'Кабинет 12'],
    ['a parameter the text does not contain leaves it unchanged', 'join.title', { name: 'Ann' }, 'Войти в Zarn'],
    ['a value with $ patterns is taken literally', 'announcement.from', { name: '$& $1' }, '$& $1:'],
  ])('%s', (_name, key, params, expected) => {
    expect(translate(key as MessageKey, params)).toBe(expected);
  });

  it('a key missing in the table shows the key itself', () => {
    expect(translate('nowhere.at.all' as MessageKey)).toBe('nowhere.at.all');
    expect(hasKey('nowhere.at.all')).toBe(false);
  });

  it('a key missing in Russian falls back to English', () => {
    const table = ru as Record<string, string>;
    const saved = table['join.title'];
    delete table['join.title'];
    try {
      expect(translate('join.title')).toBe('Join Zarn');
    } finally {
      table['join.title'] = saved ?? '';
    }
  });

  it('setLocale notifies, stores the choice and ignores other languages', () => {
    const listener = vi.fn();
    const stop = subscribe(listener);
    setLocale('en');
    setLocale('de');
    stop();
    setLocale('ru');
    expect(listener).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('zarn.locale')).toBe('ru');
  });

  it('a storage failure changes the language anyway, unless strict', () => {
    failWrites(['zarn.locale']);
    setLocale('en');
    expect(currentLocale()).toBe('en');
    expect(() => {
      setLocale('ru', true);
    }).toThrow(DOMException);
    expect(currentLocale()).toBe('en');
    expect(document.documentElement.lang).toBe('en');
  });
});

describe('localizeAreaName', () => {
  afterEach(() => {
    setLocale('ru');
  });

  it.each([
    ['Office 12 · Desk', 'Office 12 · Desk', 'Кабинет 12 · Desk'],
    ['Reception', 'Reception', 'Ресепшен'],
    ['Garden walk · North', 'Courtyard · North', 'Двор · North'],
    ['Hall', 'Hall', 'Холл'],
    ['Our Lab · Kitchen', 'Our Lab · Kitchen', 'Our Lab · Kitchen'],
    ['Office twelve', 'Office twelve', 'Office twelve'],
  ])('%s', (name, english, russian) => {
    setLocale('en');
    expect(localizeAreaName(name)).toBe(english);
    setLocale('ru');
    expect(localizeAreaName(name)).toBe(russian);
  });
});
