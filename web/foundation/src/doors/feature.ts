// Doors to other spaces.
import type { PageFeature } from '../PageFeature';
import { doorsHandlers } from './handlers';

export const doorsFeature = {
  name: 'doors',
  handlers: doorsHandlers,
} satisfies PageFeature;
