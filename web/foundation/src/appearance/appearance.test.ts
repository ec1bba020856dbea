// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { applyAppearance, installAppearance, resolveAppearance, savedAppearance, schemeOf } from './appearance';

describe('appearance', () => {
  beforeEach(() => {
    localStorage.clear();
  });

  it.each([
    ['dark', 'dark'],
    ['black', 'dark'],
    ['coal', 'dark'],
    ['midnight', 'dark'],
    ['storm', 'dark'],
    ['amber', 'dark'],
    ['pine', 'dark'],
    ['neon', 'dark'],
    ['pearl', 'light'],
    ['light', 'light'],
    ['paper', 'light'],
    ['fog', 'light'],
    ['arctic', 'light'],
    ['terracotta', 'light'],
    ['moss', 'light'],
    ['dalton', 'light'],
    ['mono', 'light'],
    ['pastel', 'light'],
  ] as const)('%s has the %s scheme', (appearance, scheme) => {
    expect(schemeOf(appearance)).toBe(scheme);
  });

  it('"system" follows the operating system', () => {
    expect(resolveAppearance('system', true)).toBe('dark');
    expect(resolveAppearance('system', false)).toBe('light');
  });

  it.each([
    [null, 'pearl'],
    ['sepia', 'pearl'],
    ['moss', 'moss'],
  ])('saved %j reads as %s', (saved, expected) => {
    if (saved !== null) localStorage.setItem('zarn.appearance', saved);
    expect(savedAppearance()).toBe(expected);
  });

  it('marks the document and follows another tab through the storage event', () => {
    localStorage.setItem('zarn.appearance', 'neon');
    installAppearance();
    expect(document.documentElement.dataset).toMatchObject({ appearance: 'neon', appearanceScheme: 'dark' });
    localStorage.setItem('zarn.appearance', 'paper');
    window.dispatchEvent(new StorageEvent('storage', { key: 'zarn.appearance' }));
    expect(document.documentElement.dataset).toMatchObject({ appearance: 'paper', appearanceScheme: 'light' });
    applyAppearance('storm');
    expect(document.documentElement.dataset['appearanceScheme']).toBe('dark');
  });
});
