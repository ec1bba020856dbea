// The English and Russian tables: the page's own texts and those of every
// feature in the feature list.
import { FEATURE_TEXTS, type FeatureTextKey } from '../featureAssembly';
import type { MessageKey } from './keys';
import { pageEn } from './messages/en';
import { pageRu } from './messages/ru';
import { pairTable } from './messages/pairs';

// Compiles only while every key a feature declares comes with a feature in
// the list.
export const EVERY_TEXT_LISTED: [Exclude<MessageKey, keyof typeof pageEn | FeatureTextKey>] extends [never] ? true : never = true;

export const en: Readonly<Record<MessageKey, string>> = { ...pageEn, ...(pairTable(FEATURE_TEXTS, 0) as Record<FeatureTextKey, string>) };
export const ru: Readonly<Record<MessageKey, string>> = { ...pageRu, ...(pairTable(FEATURE_TEXTS, 1) as Record<FeatureTextKey, string>) };
