import { describe, expect, it } from 'vitest';
import { refused } from './decode';
import { checkNote, personRecord } from './people';
import { clientMessage } from './socket';

const NEARBY = { mode: 'team', listen: true, share: false, background: false };

describe('people messages from the page', () => {
  it.each([
    [
      { t: 'st', v: 'invisible' },
      { t: 'st', v: 'invisible' },
    ],
    [
      { t: 'note', text: '' },
      { t: 'note', text: '' },
    ],
    [
      { t: 'consent', b: false },
      { t: 'consent', b: false },
    ],
    [
      { t: 'nearby', nearby: { ...NEARBY, extra: 1 } },
      { t: 'nearby', nearby: NEARBY },
    ],
    [
      { t: 'activity', v: '' },
      { t: 'activity', v: '' },
    ],
    [
      { t: 'activity', v: 'code_editor-2' },
      { t: 'activity', v: 'code_editor-2' },
    ],
    [
      { t: 'emo', n: 1 },
      { t: 'emo', n: 1 },
    ],
    [
      { t: 'hand', b: true },
      { t: 'hand', b: true },
    ],
    [
      { t: 'wave', id: 9 },
      { t: 'wave', id: 9 },
    ],
  ])('accepts %j', (frame, expected) => {
    expect(clientMessage(frame)).toStrictEqual(expected);
  });

  it.each([
    { t: 'st', v: 'offline' },
    { t: 'note', text: 'x'.repeat(4001) },
    { t: 'note' },
    { t: 'consent', b: 'yes' },
    { t: 'nearby', nearby: { ...NEARBY, mode: 'some' } },
    { t: 'nearby', nearby: { mode: 'all', listen: true, share: true } },
    { t: 'nearby', nearby: [] },
    { t: 'activity', v: 'Code' },
    { t: 'activity', v: 'a'.repeat(65) },
    { t: 'emo', n: 0 },
    { t: 'wave', id: 0 },
  ])('refuses %j', (frame) => {
    expect(refused(clientMessage(frame))).toBe(true);
  });
});

describe('person records', () => {
  it('keeps the declared fields of a roster entry', () => {
    expect(personRecord({ id: 5, n: 'Ann', s: 'offline', av: { sk: 2, lk: [-1, 3] }, r: 'admin', h: 1, x: 'ignored' })).toStrictEqual({
      id: 5,
      n: 'Ann',
      s: 'offline',
      av: { sk: 2, lk: [-1, 3] },
      r: 'admin',
      h: 1,
    });
  });

  it.each([
    { n: 'Ann', s: 'busy' },
    { id: 5, s: 'busy' },
    { id: 5, n: 'Ann', s: 'asleep' },
    { id: 5, n: 'Ann', s: 'busy', av: { hat: 1 } },
  ])('refuses %j', (record) => {
    expect(refused(personRecord(record))).toBe(true);
  });
});

describe('checkNote', () => {
  const family = '👨‍👩‍👧‍👦'; // one grapheme of seven code points
  it.each<[string, string, ReturnType<typeof checkNote>]>([
    ['trimmed', '  Lunch  ', { note: 'Lunch' }],
    ['empty clears', '   ', { note: '' }],
    ['sixty graphemes, whatever their code points', family.repeat(60), { note: family.repeat(60) }],
    ['sixty-one graphemes', 'é'.repeat(61), { refused: 'long' }],
    ['a grapheme piled high with marks', 'a' + '\u0301'.repeat(500), { refused: 'long' }],
    ['a line break', 'one\ntwo', { refused: 'control' }],
    ['a line separator', 'one\u2028two', { refused: 'control' }],
  ])('%s', (_, text, expected) => {
    expect(checkNote(text)).toEqual(expected);
  });
});
