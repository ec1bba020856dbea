// Emotes: a glyph bubble, a wave, a dance or an outfit's special move.
import type { CharacterLook } from './animation';
import type { Entity } from './entity';

export const EMOTE_GLYPHS: Readonly<Record<number, string>> = {
  1: '👋',
  2: '❤️',
  3: '🎉',
  4: '👍',
  5: '😄',
  6: '👏',
  7: '💯',
};

export const DANCE_EMOTE = 8;
export const DANCE_MS = 3200;
export const APPLAUSE_EMOTE = 6;

export interface EmoteEffect {
  /** The glyph to show over the person, or null. */
  bubble: string | null;
  /** Whether this emote asks for the applause sound (the caller checks visibility and the setting). */
  applause: boolean;
}

const NOTHING: EmoteEffect = { bubble: null, applause: false };

/** Applies emote `v` to an entity; `look` is its character, `hasSpecial` whether its outfit has a special move. */
export function applyEmote(e: Entity, v: number, look: CharacterLook, hasSpecial: boolean, now: number): EmoteEffect {
  if (v === DANCE_EMOTE) {
    if (hasSpecial && e.outfit !== '') {
      e.oneShot = 'special';
      e.oneShotT0 = now;
    } else {
      e.danceUntil = now + DANCE_MS;
    }
    return NOTHING;
  }
  const glyph = EMOTE_GLYPHS[v];
  if (glyph === undefined) return NOTHING;
  if (v === 1) {
    // A wave would break the high five's own animation.
    if (e.highFive) return NOTHING;
    if (look.has('wave')) {
      e.oneShot = 'wave';
      e.oneShotT0 = now;
    }
  }
  return { bubble: glyph, applause: v === APPLAUSE_EMOTE };
}
