import { describe, expect, it } from 'vitest';
import { refused } from './decode';
import { clientMessage, serverMessage } from './socket';

describe('chat messages from the page', () => {
  it.each([
    [
      { t: 'chat', sc: 'o', text: 'hi' },
      { t: 'chat', sc: 'o', text: 'hi' },
    ],
    [
      { t: 'chat', sc: 'g', text: 'hi', mentions: [1, 2, 3, 4, 5, 6, 7, 8], reply: 12 },
      { t: 'chat', sc: 'g', text: 'hi', mentions: [1, 2, 3, 4, 5, 6, 7, 8], reply: 12 },
    ],
    // No reply: null and 0 are what older pages sent.
    [
      { t: 'chat', sc: 'o', text: 'hi', reply: null },
      { t: 'chat', sc: 'o', text: 'hi' },
    ],
    [
      { t: 'chat', sc: 'o', text: 'hi', reply: 0 },
      { t: 'chat', sc: 'o', text: 'hi' },
    ],
  ])('accepts %j', (frame, expected) => {
    expect(clientMessage(frame)).toStrictEqual(expected);
  });

  it.each([
    { t: 'chat', sc: 'd', text: 'hi' },
    { t: 'chat', sc: 'o', text: 'x'.repeat(4001) },
    { t: 'chat', sc: 'o', text: 'hi', mentions: [1, 2, 3, 4, 5, 6, 7, 8, 9] },
    { t: 'chat', sc: 'o', text: 'hi', mentions: [0] },
    { t: 'chat', sc: 'o', text: 'hi', mentions: 'all' },
    { t: 'chat', sc: 'o', text: 'hi', reply: -2 },
    { t: 'chat', sc: 'o', text: 'hi', reply: '12' },
  ])('refuses %j', (frame) => {
    expect(refused(clientMessage(frame))).toBe(true);
  });
});

describe('chat messages from the service', () => {
  it('reads a chat entry with its record fields', () => {
    const entry = { t: 'c', id: 3, sc: 'o', f: 5, x: 'hello', ts: 1_700_000_000, mentions: [7], reply: 2, replyAuthor: 7 };
    expect(serverMessage(entry)).toStrictEqual(entry);
  });

  it.each([
    { t: 'c', sc: 'x', f: 5, x: 'hello', ts: 1 },
    { t: 'dm', m: { id: 1, f: 2, x: 'hi', ts: 1 }, n: 'Ann' },
  ])('refuses %j', (message) => {
    expect(refused(serverMessage(message))).toBe(true);
  });
});
