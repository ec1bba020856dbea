// Texts of movement, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const movementTexts = {
  'go.noRoute': ['There is no way to get there from here.', 'Отсюда туда не пройти.'],
  'home.desk': ['You are at your desk', 'Вы за своим столом'],
  'home.office': ['You are in your office', 'Вы в своём кабинете'],
  'home.spawn': ['You are at the entrance', 'Вы у входа'],
  'lead.request': ['{name} would like to show you around. Follow them?', '{name} хочет вам всё показать. Пойти следом?'],
  'lead.follow': ['Follow them', 'Пойти следом'],
  'lead.notNow': ['Not now', 'Не сейчас'],
  'follow.following': ['Following {name}', 'Вы идёте за: {name}'],
  'follow.stop': ['Stop following', 'Перестать идти следом'],
  'nearby.use': ['Open {label}', 'Открыть: {label}'],
  'nearby.note': ['the note', 'записку'],
  'nearby.image': ['the picture', 'картинку'],
  'nearby.embed': ['the page', 'страницу'],
  'nearby.whiteboard': ['the whiteboard', 'доску'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    movement: typeof movementTexts;
  }
}
