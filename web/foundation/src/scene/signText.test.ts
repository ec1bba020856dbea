import type { MapRecord, PropRecord } from '@zarn/contract';
import { describe, expect, it } from 'vitest';
import { signText } from './signText';

const translate = (key: string, params?: Readonly<Record<string, string | number>>): string =>
  key === 'floor.label' ? `Floor ${String(params?.['name'])}` : key;
const map: Pick<MapRecord, 'floors'> = {
  floors: [
    { name: '1', y: 0, h: 10 },
    { name: 'Roof', y: 10, h: 10 },
  ],
};

describe('signText', () => {
  it.each([
    ['stairs up', { t: 'stairs', x: 1, y: 2, to: { x: 1, y: 12 } }, '↑ Roof'],
    ['stairs down', { t: 'stairs', x: 1, y: 12, to: { x: 1, y: 2 } }, '↓ Floor 1'],
    ['stairs to no storey', { t: 'stairs', x: 1, y: 2 }, ''],
    ['a labelled gate', { t: 'gate', x: 1, y: 2, label: 'Garden' }, '→ Garden'],
    ['a gate without a label', { t: 'gate', x: 1, y: 2 }, ''],
    ['a desk', { t: 'desk', x: 1, y: 2, label: 'Mine' }, ''],
  ] as [string, PropRecord, string][])('%s: %j', (_what, prop, text) => {
    expect(signText(map, prop, translate)).toBe(text);
  });

  it('has no stairs sign on a map without storeys', () => {
    expect(signText({}, { t: 'stairs', x: 1, y: 2, to: { x: 1, y: 12 } }, translate)).toBe('');
  });
});
