// Texts of people and presence, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const peopleTexts = {
  'status.available': ['Available', 'На связи'],
  'status.away': ['Away', 'Нет на месте'],
  'status.busy': ['Busy', 'Занят(а)'],
  'status.invisible': ['Invisible', 'Невидимка'],
  'status.label': ['Your status', 'Ваш статус'],
  'people.walk': ['Walk to', 'Подойти'],
  'people.walkTo': ['Walk to {name}', 'Подойти: {name}'],
  'people.follow': ['Follow', 'Идти следом'],
  'people.followName': ['Follow {name}', 'Идти следом: {name}'],
  'people.wave': ['Wave', 'Помахать'],
  'people.waveAt': ['Wave at {name}', 'Помахать: {name}'],
  'people.you': ['you', 'вы'],
  'near.came': ['{name} is near you.', '{name} рядом с вами.'],
  'near.left': ['{name} moved away.', '{name} отошёл(а).'],
  'wave.ok': ['You waved at {name}.', 'Вы помахали: {name}.'],
  'wave.busy': ["{name} is busy and won't be disturbed.", '{name} сейчас занят(а) и просит не беспокоить.'],
  'wave.away': ['{name} is away.', '{name} сейчас нет на месте.'],
  'wave.offline': ['{name} is not online.', '{name} не в сети.'],
  'wave.incoming': ['{name} waved at you 👋', '{name} машет вам 👋'],
  'wave.back': ['Wave back', 'Помахать в ответ'],
  'wave.walkTo': ['Walk to them', 'Подойти'],
  'wave.dismiss': ['Dismiss', 'Закрыть'],
  'friend.request': ['{name} wants to be friends', '{name} хочет дружить'],
  'friend.accepted': ['{name} is your friend now', '{name} теперь ваш друг'],
  'friend.changeFailed': ['Could not change the friendship', 'Не удалось изменить дружбу'],
  'note.tooLong': ['A status note can have at most {max} characters.', 'Заметка к статусу — не больше {max} символов.'],
  'note.control': ['A status note is one line, without special characters.', 'Заметка к статусу — одна строка без служебных символов.'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    people: typeof peopleTexts;
  }
}
