// Doors to other spaces.
import type { PageFeature } from '../PageFeature';
import type { GateOffer } from '../store/types';
import { doorsHandlers } from './handlers';

declare module '../store/appState' {
  interface AppState {
    readonly gate: GateOffer | null;
  }
}

export const doorsFeature = {
  name: 'doors',
  initialState: () => ({ gate: null }),
  handlers: doorsHandlers,
} satisfies PageFeature;
