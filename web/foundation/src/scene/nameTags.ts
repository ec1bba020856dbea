// Name tags: the text that fits on a plate (cut at a grapheme boundary),
// the plate's parts, and the spreading that keeps tags of people standing
// together apart.

export const ELLIPSIS = '…';
/** Above this many tags on screen, none is lifted. */
export const SPREAD_LIMIT = 40;
/** How far a tag sits above another it would overlap. */
export const TAG_GAP = 30;

/** Runs of white space collapse to one space; an empty name is "…". */
export function tidyName(name: string): string {
  const tidy = name.replace(/\s+/gu, ' ').trim();
  return tidy === '' ? ELLIPSIS : tidy;
}

const segmenter = typeof Intl.Segmenter === 'function' ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;

/** Grapheme clusters (code points where the platform cannot segment). */
export function clusters(text: string): string[] {
  if (!segmenter) return Array.from(text);
  return Array.from(segmenter.segment(text), (s) => s.segment);
}

/** The longest prefix of whole clusters that fits with "…", or the text itself when it fits. */
export function cutToFit(text: string, room: number, width: (s: string) => number): string {
  if (width(text) <= room) return text;
  const parts = clusters(text);
  let lo = 0;
  let hi = parts.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (width(parts.slice(0, mid).join('') + ELLIPSIS) <= room) lo = mid;
    else hi = mid - 1;
  }
  return parts.slice(0, lo).join('') + ELLIPSIS;
}

export interface PlateMarks {
  readonly activity: boolean;
  readonly inConversation: boolean;
  readonly sharing: boolean;
  /** Width of the hand glyph when the hand is raised, else 0. */
  readonly handWidth: number;
}

/** The plate's left and right parts around the text, and the room left for it. */
export function plateParts(marks: PlateMarks, limit: number): { left: number; right: number; room: number } {
  const left = marks.activity ? 25 : 18;
  const right = 10 + (marks.inConversation ? 9 : 0) + (marks.sharing ? 15 : 0) + (marks.handWidth > 0 ? 4 + marks.handWidth : 0);
  return { left, right, room: Math.max(16, limit - left - right) };
}

/** The name-tag width limit for a screen width. */
export const tagLimit = (screenWidth: number): number => Math.min(300, Math.max(80, Math.floor(screenWidth - 12)));

export interface SpreadTag {
  readonly id: number;
  /** Screen x of the plate's centre. */
  readonly x: number;
  /** Screen y of the tag's resting place. */
  readonly base: number;
  readonly width: number;
  /** How far it is lifted above its base; written by `spreadTags`. */
  lift: number;
}

/** Lifts the upper of overlapping tags 30 px above the lower one; returns whether any lift changed. */
export function spreadTags(tags: SpreadTag[]): boolean {
  let changed = false;
  const setLift = (tag: SpreadTag, lift: number): void => {
    if (tag.lift !== lift) changed = true;
    tag.lift = lift;
  };
  if (tags.length > SPREAD_LIMIT) {
    for (const tag of tags) setLift(tag, 0);
    return changed;
  }
  const order = [...tags].sort((a, b) => b.base - a.base || a.id - b.id);
  const placed: { x: number; top: number; width: number }[] = [];
  for (const tag of order) {
    let y = tag.base;
    for (let pass = 0; pass < 3; pass++) {
      let moved = false;
      for (const other of placed) {
        const overlapsX = Math.abs(other.x - tag.x) < (other.width + tag.width) / 2;
        if (overlapsX && Math.abs(other.top - y) < TAG_GAP) {
          y = other.top - TAG_GAP;
          moved = true;
        }
      }
      if (!moved) break;
    }
    setLift(tag, tag.base - y);
    placed.push({ x: tag.x, top: y, width: tag.width });
  }
  return changed;
}
