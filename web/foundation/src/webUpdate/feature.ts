// Web-build updates: the offer to load a newer page.
import type { PageFeature } from '../PageFeature';
import { webUpdateTexts } from './texts';

export const webUpdateFeature = {
  name: 'webUpdate',
  texts: webUpdateTexts,
} satisfies PageFeature;
