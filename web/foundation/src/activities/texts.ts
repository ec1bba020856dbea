// Texts of activities and the hub, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const activitiesTexts = {
  'event.reminder': ['“{title}” starts in {n} min', '«{title}» начнётся через {n} мин'],
  'together.failed': ['That did not work. Try again.', 'Не получилось. Попробуйте ещё раз.'],
  'xp.title': ['Zarn hub', 'Хаб Zarn'],
  'xp.backToOffice': ['Back to the office', 'Вернуться в офис'],
  'xp.unavailable': [
    'Release notes, guides and achievements are not available yet.',
    'Новости выпусков, руководства и достижения пока недоступны.',
  ],
  'xp.signInToUse': ['Sign in to see your achievements and collection.', 'Войдите, чтобы увидеть свои достижения и коллекцию.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    activities: typeof activitiesTexts;
  }
}
