// Texts of doors to other spaces, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const doorsTexts = {
  'gate.title': ['Enter {name}?', 'Войти в {name}?'],
  'gate.join': [
    'This door leads to {name}. Join the space to go in: you will become one of its members.',
    'Эта дверь ведёт в {name}. Чтобы войти, присоединитесь к пространству: вы станете его участником.',
  ],
  'gate.choose': [
    'This door leads to {name}. Join it as a member, or look around as a guest under your own name.',
    'Эта дверь ведёт в {name}. Присоединитесь как участник или осмотритесь как гость под своим именем.',
  ],
  'gate.joinEnter': ['Join and enter', 'Присоединиться и войти'],
  'gate.guestEnter': ['Enter as a guest', 'Войти как гость'],
  'gate.stay': ['Stay here', 'Остаться здесь'],
  'gate.failed': ['The door did not open. Step out and walk in again.', 'Дверь не открылась. Отойдите и войдите снова.'],
  'gate.guestIn': ['You are a guest in {name}.', 'Вы гость в {name}.'],
  'gate.missing': ['The space behind this door no longer exists.', 'Пространства за этой дверью больше нет.'],
  'gate.membersOnly': ['Only members of {name} can go through this door.', 'Через эту дверь могут пройти только участники {name}.'],
  'gate.joined': ['You joined {name}.', 'Вы присоединились к {name}.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    doors: typeof doorsTexts;
  }
}
