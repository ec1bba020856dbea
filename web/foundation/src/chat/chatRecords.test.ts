import { describe, expect, it } from 'vitest';
import { chatItemOf, chatKey, epochMs, LocalIds, SeenKeys, SEEN_LIMIT } from './chatRecords';

describe('chat de-duplication keys', () => {
  it.each([
    { scope: 'o' as const, key: '5:team:o:41' },
    { scope: 'g' as const, key: '5:team:g:41' },
    { scope: 'd' as const, key: '5:dm:41' },
  ])('scope $scope → $key', ({ scope, key }) => {
    expect(chatKey(5, 'team', scope, 41)).toBe(key);
  });

  it('holds at most 1024 keys and forgets the oldest first', () => {
    const seen = new SeenKeys();
    for (let i = 0; i <= SEEN_LIMIT; i++) expect(seen.admit(`k${i}`)).toBe(true);
    expect(seen.size).toBe(SEEN_LIMIT);
    // k0 was pushed out by the 1025th key; k1 is still known.
    expect(seen.admit('k1')).toBe(false);
    expect(seen.admit('k0')).toBe(true);
    expect(seen.admit(`k${SEEN_LIMIT}`)).toBe(false);
  });
});

describe('chat record conversion', () => {
  it('takes the received fields into the page shape', () => {
    const ids = new LocalIds();
    expect(
      chatItemOf({ id: 9, sc: 'o', f: 7, x: 'hi', ts: 1_700_000_000, n: 'Bob', mentions: [5, 'x', -1], reply: 3, replyAuthor: 5 }, ids),
    ).toEqual({
      id: 9,
      canonical: true,
      sc: 'o',
      from: 7,
      to: 0,
      text: 'hi',
      ts: 1_700_000_000_000,
      mentions: [5],
      reply: 3,
      replyAuthor: 5,
      name: 'Bob',
    });
  });

  it('gives unsaved messages local ids and refuses what is not a chat message', () => {
    const ids = new LocalIds();
    const first = chatItemOf({ sc: 'g', f: 7, x: 'a', ts: 1 }, ids);
    const second = chatItemOf({ id: 0, sc: 'g', f: 7, x: 'b', ts: 1 }, ids);
    expect([first?.id, first?.canonical, second?.id, second?.canonical]).toEqual([1, false, 2, false]);
    expect(chatItemOf({ sc: 'x', f: 7, x: 'a', ts: 1 }, ids)).toBeNull();
    expect(chatItemOf({ sc: 'o', f: 7, ts: 1 }, ids)).toBeNull();
  });

  it.each([
    [999_999_999_999, 999_999_999_999_000],
    [1_000_000_000_000, 1_000_000_000_000],
    [-5, 0],
    ['soon', 0],
  ])('timestamp %s → %s ms', (ts, ms) => {
    expect(epochMs(ts)).toBe(ms);
  });
});
