import { describe, expect, it } from 'vitest';
import { MAX_INT, refused } from './decode';
import { clientMessage, serverMessage } from './socket';

// What the service receives: each accepted frame as its handler sees it,
// and frames that must not reach a handler.
describe('movement messages from the page', () => {
  it.each([
    [
      { t: 'in', s: 4, x: -1, y: 1 },
      { t: 'in', s: 4, x: -1, y: 1 },
    ],
    [
      { t: 'in', s: 4, x: 0, y: 0, b: true },
      { t: 'in', s: 4, x: 0, y: 0, b: true },
    ],
    [
      { t: 'in', s: 4, x: 0, y: 0, b: false },
      { t: 'in', s: 4, x: 0, y: 0 },
    ],
    [
      { t: 'go', x: 0, y: 100_000, id: undefined },
      { t: 'go', x: 0, y: 100_000 },
    ],
    [
      { t: 'go', x: -1, y: 3 },
      { t: 'go', x: -1, y: 3 },
    ],
    [
      { t: 'go', id: 7, x: -5 },
      { t: 'go', id: 7 },
    ],
    [{ t: 'sync', extra: [1] }, { t: 'sync' }],
    [
      { t: 'view', n: 8 },
      { t: 'view', n: 8 },
    ],
    [
      { t: 'fol', id: 0 },
      { t: 'fol', id: 0 },
    ],
    [
      { t: 'lead', id: MAX_INT },
      { t: 'lead', id: MAX_INT },
    ],
    [
      { t: 'loc', id: 3 },
      { t: 'loc', id: 3 },
    ],
    [{ t: 'home' }, { t: 'home' }],
  ])('accepts %j', (frame, expected) => {
    expect(clientMessage(frame)).toStrictEqual(expected);
  });

  it.each([
    { t: 'in', s: -1, x: 0, y: 0 },
    { t: 'in', s: 1.5, x: 0, y: 0 },
    { t: 'in', s: 1, x: 2, y: 0 },
    { t: 'in', s: 1, x: 0, y: '1' },
    { t: 'in', s: 1, x: 0, y: 0, b: 1 },
    { t: 'go', x: 100_001, y: 0 },
    { t: 'go', x: 0, y: -100_001 },
    { t: 'go', x: 1.5, y: 0 },
    { t: 'go', x: '1', y: 0 },
    { t: 'go', x: 1 },
    { t: 'go', id: 0 },
    { t: 'go', id: null, x: 1, y: 1 },
    { t: 'view', n: 0 },
    { t: 'view', n: 9 },
    { t: 'fol', id: -1 },
    { t: 'lead', id: 0 },
    { t: 'loc', id: MAX_INT + 1 },
  ])('refuses %j', (frame) => {
    expect(refused(clientMessage(frame))).toBe(true);
  });
});

describe('movement messages from the service', () => {
  it('reads a world update with its moves and leavers', () => {
    expect(serverMessage({ t: 'w', m: [[5, 16.5, 32, 65]], l: [7] })).toStrictEqual({ t: 'w', m: [[5, 16.5, 32, 65]], l: [7] });
  });

  it.each([
    { t: 'w', m: [[5, 16, 32]] },
    { t: 'self', x: 1, y: 2, d: 4 },
    { t: 'hf', a: { id: 1, x: 0, y: 0, tx: 0, ty: 0, dir: 0 }, b: { id: 2 }, fx: 0, fy: 0 },
    { t: 'home', k: 'garden' },
  ])('refuses %j', (message) => {
    expect(refused(serverMessage(message))).toBe(true);
  });
});
