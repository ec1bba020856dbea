// Spaces: the current space, the member's spaces and creating new ones.
import type { PageFeature } from '../PageFeature';
import type { SpaceListEntry, SpaceRef } from '../store/types';
import { spacesTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    readonly space: SpaceRef;
    readonly spaces: readonly SpaceListEntry[];
    readonly canCreateSpaces: boolean;
  }
}

export const spacesFeature = {
  name: 'spaces',
  texts: spacesTexts,
  initialState: () => ({ space: { slug: '', name: '' }, spaces: [], canCreateSpaces: false }),
} satisfies PageFeature;
