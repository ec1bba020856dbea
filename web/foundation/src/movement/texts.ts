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
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    movement: typeof movementTexts;
  }
}
