// Texts of web-build updates, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const webUpdateTexts = {
  'webUpdate.notice': ['There’s a new Zarn interface.', 'Вышел новый интерфейс Zarn.'],
  'webUpdate.refresh': ['Refresh Zarn', 'Обновить Zarn'],
  'webUpdate.confirm': [
    'Update the interface? The office will reload when your call and current work are finished.',
    'Обновить интерфейс? Офис перезагрузится, когда закончатся звонок и текущая работа.',
  ],
  'webUpdate.confirmYes': ['Update', 'Обновить'],
  'webUpdate.waiting': [
    'Zarn will refresh when the call or current work is finished.',
    'Zarn обновится, когда закончатся звонок или текущая работа.',
  ],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    webUpdate: typeof webUpdateTexts;
  }
}
