import { describe, expect, it } from 'vitest';
import { refused } from './decode';
import { serverMessage } from './socket';

// Messages that share a tag are told apart by `op`.
describe('messages chosen by their operation', () => {
  it.each([
    [
      { t: 'conv', op: 'm', m: [1, 2] },
      { t: 'conv', op: 'm', m: [1, 2] },
    ],
    [
      { t: 'conv', op: 'leave' },
      { t: 'conv', op: 'leave' },
    ],
    [
      { t: 'spot', op: 'off' },
      { t: 'spot', op: 'off' },
    ],
    [
      { t: 'spot', sid: 3, n: 'Ann', me: false, fl: true },
      { t: 'spot', sid: 3, n: 'Ann', me: false, fl: true },
    ],
    [
      { t: 'wb', op: 'del', bk: 'b1', o: 2, i: 9 },
      { t: 'wb', op: 'del', bk: 'b1', o: 2, i: 9 },
    ],
    [
      { t: 'wb', op: 'draw', bk: 'b1', o: 2, i: 9, k: 'pen', c: '#000', w: 2, p: [0, 0, 1.5, 1] },
      { t: 'wb', op: 'draw', bk: 'b1', o: 2, i: 9, k: 'pen', c: '#000', w: 2, p: [0, 0, 1.5, 1] },
    ],
  ])('reads %j', (message, expected) => {
    expect(serverMessage(message)).toStrictEqual(expected);
  });

  it.each([
    { t: 'conv', op: 'rename' },
    { t: 'conv', op: 'join', k: 'r', name: 'Room', m: [1] },
    { t: 'spot', op: 'on' },
    { t: 'wb', op: 'draw', bk: 'b1', o: 2, i: 9, k: 'pen', c: '#000', w: 2, p: ['0'] },
    { t: 'wb' },
  ])('refuses %j', (message) => {
    expect(refused(serverMessage(message))).toBe(true);
  });
});
