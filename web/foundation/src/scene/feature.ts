// The office scene: its texts; the renderer itself is provided to the
// session at start-up (scene/provide.ts).
import type { PageFeature } from '../PageFeature';
import { sceneTexts } from './texts';

export const sceneFeature = {
  name: 'scene',
  texts: sceneTexts,
} satisfies PageFeature;
