// Texts of the office session: what realtime messages tell the user, the
// eviction notices and the diagnostics rows of the settings.
import type { Pairs } from './pairs';

export const sessionPairs = {
  'go.noRoute': ['There is no way to get there from here.', 'Отсюда туда не пройти.'],
  'home.desk': ['You are at your desk', 'Вы за своим столом'],
  'home.office': ['You are in your office', 'Вы в своём кабинете'],
  'home.spawn': ['You are at the entrance', 'Вы у входа'],

  'knock.ok': ['You can now enter {area}.', 'Теперь можно войти: {area}.'],
  'knock.no': ['Entry to {area} was declined.', 'Войти не разрешили: {area}.'],
  'knock.empty': ['There is nobody in {area} to answer.', 'Некому ответить: {area} пустует.'],
  'knock.wait': ['Knocking on {area}. Waiting for an answer…', 'Стучимся: {area}. Ждём ответа…'],
  'knock.notify': ['Knock · {area}', 'Стук · {area}'],
  'knock.incoming': ['{name} is knocking on {area}.', '{name} стучится: {area}.'],

  'wave.ok': ['You waved at {name}.', 'Вы помахали: {name}.'],
  'wave.busy': ["{name} is busy and won't be disturbed.", '{name} сейчас занят(а) и просит не беспокоить.'],
  'wave.away': ['{name} is away.', '{name} сейчас нет на месте.'],
  'wave.offline': ['{name} is not online.', '{name} не в сети.'],
  'wave.incoming': ['{name} waved at you 👋', '{name} машет вам 👋'],
  'wave.back': ['Wave back', 'Помахать в ответ'],
  'wave.walkTo': ['Walk to them', 'Подойти'],
  'wave.dismiss': ['Dismiss', 'Закрыть'],
  'lead.request': ['{name} would like to show you around. Follow them?', '{name} хочет вам всё показать. Пойти следом?'],
  'lead.follow': ['Follow them', 'Пойти следом'],
  'lead.notNow': ['Not now', 'Не сейчас'],

  'friend.request': ['{name} wants to be friends', '{name} хочет дружить'],
  'friend.accepted': ['{name} is your friend now', '{name} теперь ваш друг'],
  'announcement.notify': ['Announcement from {name}', 'Объявление от {name}'],
  'near.notice': ['A conversation is happening nearby.', 'Рядом идёт разговор.'],
  'notify.open': ['Open Zarn to read it.', 'Откройте Zarn, чтобы прочитать.'],
  'event.reminder': ['“{title}” starts in {n} min', '«{title}» начнётся через {n} мин'],

  'evict.guestExpired': [
    'Your guest pass expired. Ask an administrator for a new invite.',
    'Срок гостевого пропуска истёк. Попросите администратора о новом приглашении.',
  ],
  'evict.noAccess': ['You no longer have access to that space.', 'У вас больше нет доступа к этому пространству.'],
  'evict.removed': [
    'You were removed from this office. Ask an administrator for a new invite.',
    'Вас удалили из этого офиса. Попросите администратора о новом приглашении.',
  ],

  'settings.diagnostics': ['Diagnostics', 'Диагностика'],
  'settings.diagnosticId': ['Diagnostic ID', 'Диагностический ID'],
  'settings.downloadReport': ['Download report', 'Скачать отчёт'],
} as const satisfies Pairs;
