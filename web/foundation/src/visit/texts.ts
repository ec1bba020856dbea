// Texts of the visit (notices and the end of a visit), as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const visitTexts = {
  'notify.open': ['Open Zarn to read it.', 'Откройте Zarn, чтобы прочитать.'],
  'evict.guestExpired': [
    'Your guest pass expired. Ask an administrator for a new invite.',
    'Срок гостевого пропуска истёк. Попросите администратора о новом приглашении.',
  ],
  'evict.noAccess': ['You no longer have access to that space.', 'У вас больше нет доступа к этому пространству.'],
  'evict.removed': [
    'You were removed from this office. Ask an administrator for a new invite.',
    'Вас удалили из этого офиса. Попросите администратора о новом приглашении.',
  ],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    visit: typeof visitTexts;
  }
}
