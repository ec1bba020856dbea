// Text lengths. Stored limits count code points: close to what a person
// counts and, unlike grapheme clusters, a bound on what is stored. What the
// page cuts for a person to read (a status note) it cuts at whole graphemes,
// so that no emoji or accented letter is split.

// eslint-disable-next-line @typescript-eslint/no-misused-spread
export const codePoints = (text: string): string[] => [...text];
export const textLength = (text: string): number => codePoints(text).length;

export function graphemes(text: string): string[] {
  return Array.from(new Intl.Segmenter().segment(text), (part) => part.segment);
}

/** The first `limit` graphemes of `text`. */
export function cutGraphemes(text: string, limit: number): string {
  return graphemes(text).slice(0, limit).join('');
}

// C0 and C1 controls and the line and paragraph separators.
// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/u;

/** Whether the text holds a control character or a line break, which a one-line text may not. */
export const hasControlCharacters = (text: string): boolean => CONTROL.test(text);
