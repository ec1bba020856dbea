// Doors to other spaces.
import type { PageFeature } from '../PageFeature';
import type { GateOffer } from '../store/types';
import { doorsHandlers } from './handlers';
import { doorsTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    readonly gate: GateOffer | null;
  }
}

export const doorsFeature = {
  name: 'doors',
  texts: doorsTexts,
  initialState: () => ({ gate: null }),
  // A door offer answered after the visit ended would switch with the old `from`.
  officeReset: () => ({ gate: null }),
  handlers: doorsHandlers,
  raises: ['zarn:pause-input'],
} satisfies PageFeature;
