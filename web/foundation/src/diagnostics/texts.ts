// Texts of the diagnostics settings, as (English, Russian) pairs.
import type { Pairs } from '../i18n/messages/pairs';

export const diagnosticsTexts = {
  'settings.diagnostics': ['Diagnostics', 'Диагностика'],
  'settings.diagnosticId': ['Diagnostic ID', 'Диагностический ID'],
  'settings.downloadReport': ['Download report', 'Скачать отчёт'],
} as const satisfies Pairs;

declare module '../i18n/keys' {
  interface PageTexts {
    diagnostics: typeof diagnosticsTexts;
  }
}
