import { describe, expect, it } from 'vitest';
import { cutGraphemes, textLength } from './text';

const FAMILY = '👩‍👩‍👧';
const E_ACUTE = 'e\u0301';

describe('text lengths', () => {
  it.each([
    ['ascii', 'abc', 3],
    ['an emoji outside the basic plane', '😀', 1],
    ['a family emoji joins five code points', FAMILY, 5],
    ['a combining accent is its own code point', E_ACUTE, 2],
  ])('counts %s in code points', (_what, text, length) => {
    expect(textLength(text)).toBe(length);
  });

  it.each([
    ['keeps whole emoji sequences', `${FAMILY}${FAMILY}${FAMILY}`, 2, `${FAMILY}${FAMILY}`],
    ['keeps a letter with its accent', `${E_ACUTE}${E_ACUTE}x`, 1, E_ACUTE],
    ['leaves shorter text as it is', 'hi', 60, 'hi'],
  ])('a grapheme cut %s', (_what, text, limit, expected) => {
    expect(cutGraphemes(text, limit)).toBe(expected);
  });
});
