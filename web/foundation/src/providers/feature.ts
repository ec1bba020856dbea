// Provider connections (calendar, music, code) and calendar reminders.
import type { PageFeature } from '../PageFeature';
import { providersTexts } from './texts';

export const providersFeature = {
  name: 'providers',
  texts: providersTexts,
  raises: ['zarn:provider-change'],
} satisfies PageFeature;
