// Texts of rooms and knocks, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const roomsTexts = {
  'knock.ok': ['You can now enter {area}.', 'Теперь можно войти: {area}.'],
  'knock.no': ['Entry to {area} was declined.', 'Войти не разрешили: {area}.'],
  'knock.empty': ['There is nobody in {area} to answer.', 'Некому ответить: {area} пустует.'],
  'knock.wait': ['Knocking on {area}. Waiting for an answer…', 'Стучимся: {area}. Ждём ответа…'],
  'knock.notify': ['Knock · {area}', 'Стук · {area}'],
  'door.request': ['{name} is knocking on {area}.', '{name} стучится: {area}.'],
  'knock.offer': ['Knock · {area}', 'Постучать · {area}'],
  'knock.decline': ['Decline', 'Отклонить'],
  'knock.letIn': ['Let in', 'Впустить'],
  'lock.lock': ['Lock room', 'Запереть комнату'],
  'lock.unlock': ['Unlock room', 'Отпереть комнату'],
  'rooms.title': ['Rooms', 'Комнаты'],
  'rooms.walk': ['Walk to', 'Пойти'],
  'rooms.walkTo': ['Walk to {area}', 'Пойти: {area}'],
  'rooms.knock': ['Knock', 'Постучать'],
  'rooms.knockOn': ['Knock on {area}', 'Постучать: {area}'],
  'rooms.locked': ['Locked', 'Заперто'],
  'rooms.here': ['Here: {n}', 'Здесь: {n}'],
  'rooms.youAreHere': ['You are here', 'Вы здесь'],
  'rooms.none': ['This office has no rooms or areas yet.', 'В этом офисе пока нет комнат и зон.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    rooms: typeof roomsTexts;
  }
}
