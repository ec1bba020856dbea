// Texts of conversations, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const conversationsTexts = {
  'near.notice': ['A conversation is happening nearby.', 'Рядом идёт разговор.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    conversations: typeof conversationsTexts;
  }
}
