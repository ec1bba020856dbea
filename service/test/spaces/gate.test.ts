import { describe, expect, it } from 'vitest';
import { type Door, doorAt, doorMode } from '../../src/spaces/gate';

const door = (guests: boolean, join: boolean, target: string | null = 'b'): Door => ({ target, label: 'B', guests, join });

describe('doorMode', () => {
  it.each([
    ['the target is gone', door(true, true), false, 'account', null, 'missing'],
    ['the door names no space', door(true, true, null), true, 'account', null, 'missing'],
    ['a member of the target', door(false, false), true, 'account', 'member', 'go'],
    ['an administrator of the target', door(false, false), true, 'quick', 'admin', 'go'],
    ['a guest of the target', door(false, false), true, 'account', 'guest', 'guest'],
    ['an account, join and guests', door(true, true), true, 'account', null, 'choose'],
    ['an account, join only', door(false, true), true, 'account', null, 'join'],
    ['an account, guests only', door(true, false), true, 'account', null, 'guest'],
    ['an account, neither', door(false, false), true, 'account', null, 'closed'],
    ['a quick-entry user, join only', door(false, true), true, 'quick', null, 'join'],
    ['a guest, join and guests', door(true, true), true, 'guest', null, 'guest'],
    ['a guest, join only', door(false, true), true, 'guest', null, 'account'],
    ['a guest, neither', door(false, false), true, 'guest', null, 'closed'],
  ] as const)('%s → %s', (_what, d, exists, kind, role, mode) => {
    expect(doorMode(d, exists, kind, role)).toBe(mode);
  });
});

describe('doorAt', () => {
  it.each([
    [
      'a gate with its flags',
      { props: [{ t: 'gate', x: 1, y: 1, space: 'b', label: 'B', guests: true, join: true }] },
      0,
      door(true, true),
    ],
    [
      'flags that are not true count as off',
      { props: [{ t: 'gate', space: 'b', label: 'B', guests: 'yes', join: 1 }] },
      0,
      door(false, false),
    ],
    ['a gate without a target', { props: [{ t: 'gate' }] }, 0, { target: null, label: '', guests: false, join: false }],
    ['another kind of prop', { props: [{ t: 'desk' }] }, 0, null],
    ['an index past the end', { props: [{ t: 'gate' }] }, 1, null],
    ['a map without props', { walls: [] }, 0, null],
    ['no map', null, 0, null],
  ])('%s', (_what, map, i, expected) => {
    expect(doorAt(map, i)).toEqual(expected);
  });
});
