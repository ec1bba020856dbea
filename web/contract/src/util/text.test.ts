import { describe, expect, it } from 'vitest';
import { textLength } from './text';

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
});
