// Texts of chat, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const chatTexts = {
  'announcement.notify': ['Announcement from {name}', 'Объявление от {name}'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    chat: typeof chatTexts;
  }
}
