// Text lengths. Stored limits count code points: close to what a person
// counts and, unlike grapheme clusters, a bound on what is stored. Where a
// person reads the limit (a status note) it counts graphemes, so that an
// emoji or an accented letter counts as one.

// eslint-disable-next-line @typescript-eslint/no-misused-spread
export const codePoints = (text: string): string[] => [...text];
export const textLength = (text: string): number => codePoints(text).length;

export function graphemes(text: string): string[] {
  return Array.from(new Intl.Segmenter().segment(text), (part) => part.segment);
}

// C0 and C1 controls and the line and paragraph separators.
// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;

/** Whether the text holds a control character or a line break, which a one-line text may not. */
export const hasControlCharacters = (text: string): boolean => CONTROL.test(text);
