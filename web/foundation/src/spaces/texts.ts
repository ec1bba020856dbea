// Texts of spaces, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const spacesTexts = {
  'space.createTitle': ['Create your space', 'Создайте своё пространство'],
  'space.name': ['Space name', 'Название пространства'],
  'space.create': ['Create', 'Создать'],
  'space.createFailed': ['Could not create the space. Please try again.', 'Не удалось создать пространство. Попробуйте ещё раз.'],
  'space.limit': [
    'You already created as many spaces as one person may.',
    'Вы уже создали столько пространств, сколько можно одному человеку.',
  ],
  'space.denied': ['You do not have access to that space. Here is yours.', 'У вас нет доступа к этому пространству. Вот ваше.'],
  'space.new': ['New space', 'Новое пространство'],
  'space.newIntro': [
    'A space is an office of its own: its map, people and chat. You will be its administrator.',
    'Пространство — это отдельный офис: своя карта, люди и чат. Вы станете его администратором.',
  ],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    spaces: typeof spacesTexts;
  }
}
