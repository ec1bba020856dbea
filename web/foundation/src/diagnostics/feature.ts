// Diagnostics: the technical log and its settings row.
import type { PageFeature } from '../PageFeature';
import { diagnosticsTexts } from './texts';

export const diagnosticsFeature = {
  name: 'diagnostics',
  texts: diagnosticsTexts,
} satisfies PageFeature;
