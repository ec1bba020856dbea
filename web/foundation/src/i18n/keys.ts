// Every text key of the page: those of the page's own table and those each
// feature adds to PageTexts (a `declare module` block next to its texts),
// so a key is checked wherever it is used. i18n/tables.ts assembles the
// tables from the feature list.
import type { pageEn } from './messages/en';

export interface PageTexts {
  page: typeof pageEn;
}

export type MessageKey = { [F in keyof PageTexts]: keyof PageTexts[F] & string }[keyof PageTexts];

export type MessageParams = Readonly<Record<string, string | number>>;
