import { describe, expect, it } from 'vitest';
import { refused } from './decode';
import { clientMessage, serverMessage } from './socket';

const MAP = { w: 4, h: 3, walls: ['....', '....', '....'], props: [], areas: [], spawn: { x: 1, y: 1 } };
const HELLO = {
  t: 'hello',
  you: 5,
  role: 'member',
  status: 'available',
  office: 'Team',
  map: MAP,
  roster: [{ id: 5, n: 'Ann', s: 'available' }],
  chat: [{ sc: 'o', f: 5, x: 'hi', ts: 1 }],
  cfg: { x: 16, y: 16, speed: 96, lk: [1], deny: [] },
};

describe('visit messages', () => {
  it.each([
    [
      { t: 'ping', c: 12.5 },
      { t: 'ping', c: 12.5 },
    ],
    [{ t: 'ready' }, { t: 'ready' }],
    [{ t: 'bye', reason: 'x' }, { t: 'bye' }],
  ])('the service accepts %j', (frame, expected) => {
    expect(clientMessage(frame)).toStrictEqual(expected);
  });

  it.each([{ t: 'ping' }, { t: 'ping', c: '1' }, { t: 'pong', c: 1 }, { t: 'hello' }])('the service refuses %j', (frame) => {
    expect(refused(clientMessage(frame))).toBe(true);
  });

  it('reads a greeting, keeping the map record as sent', () => {
    const hello = serverMessage(HELLO);
    expect(hello).toStrictEqual(HELLO);
    expect(refused(hello) ? null : (hello as typeof HELLO).map).toBe(MAP);
  });

  it.each([
    ['a map without a size', { ...HELLO, map: { ...MAP, w: 0 } }],
    ['a map of more than a million cells', { ...HELLO, map: { ...MAP, w: 1001, h: 1000 } }],
    ['a map without props', { ...HELLO, map: { w: 4, h: 3, walls: [], areas: [] } }],
    ['a roster entry without a name', { ...HELLO, roster: [{ id: 5, s: 'available' }] }],
    ['a configuration without a speed', { ...HELLO, cfg: { x: 0, y: 0 } }],
    ['an unknown role', { ...HELLO, role: 'owner' }],
  ])('refuses a greeting with %s', (_what, message) => {
    expect(refused(serverMessage(message))).toBe(true);
  });
});
