import { describe, expect, it } from 'vitest';
import { refused } from './decode';
import { clientMessage } from './socket';

describe('rooms messages from the page', () => {
  it.each([
    [
      { t: 'lock', b: false },
      { t: 'lock', b: false },
    ],
    [
      { t: 'knock', n: 65535 },
      { t: 'knock', n: 65535 },
    ],
    [
      { t: 'kans', id: 3, b: true },
      { t: 'kans', id: 3, b: true },
    ],
    [
      { t: 'use', x: 4, y: 0 },
      { t: 'use', x: 4, y: 0 },
    ],
    [
      { t: 'desk_check', id: 0 },
      { t: 'desk_check', id: 0 },
    ],
  ])('accepts %j', (frame, expected) => {
    expect(clientMessage(frame)).toStrictEqual(expected);
  });

  it.each([
    { t: 'lock' },
    { t: 'knock', n: 65536 },
    { t: 'knock', n: -1 },
    { t: 'kans', id: 3 },
    { t: 'kans', id: 0, b: true },
    { t: 'use', x: 4, y: 100_001 },
    { t: 'desk_check', id: -1 },
  ])('refuses %j', (frame) => {
    expect(refused(clientMessage(frame))).toBe(true);
  });
});
