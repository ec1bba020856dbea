// Texts of rooms and knocks, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const roomsTexts = {
  'knock.ok': ['You can now enter {area}.', 'Теперь можно войти: {area}.'],
  'knock.no': ['Entry to {area} was declined.', 'Войти не разрешили: {area}.'],
  'knock.empty': ['There is nobody in {area} to answer.', 'Некому ответить: {area} пустует.'],
  'knock.wait': ['Knocking on {area}. Waiting for an answer…', 'Стучимся: {area}. Ждём ответа…'],
  'knock.notify': ['Knock · {area}', 'Стук · {area}'],
  'door.request': ['{name} is knocking on {area}.', '{name} стучится: {area}.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    rooms: typeof roomsTexts;
  }
}
