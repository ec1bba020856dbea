// The visit: the socket's own life (greeting, map, keepalive, readiness).
import type { PageFeature } from '../PageFeature';
import type { ConnState, Role } from '../store/types';
import { visitGreeting } from './greeting';
import { visitHandlers } from './handlers';
import { visitTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    readonly conn: ConnState;
    readonly ready: boolean;
    readonly meId: number;
    readonly role: Role;
    // The office's name.
    readonly office: string;
  }
}

export const visitFeature = {
  name: 'visit',
  texts: visitTexts,
  initialState: () => ({ conn: 'connecting', ready: false, meId: 0, role: 'member', office: '' }),
  handlers: visitHandlers,
  greeting: visitGreeting,
  officeReset: () => ({ conn: 'connecting', ready: false }),
  busyWhen: {
    'office-not-live': ({ phase, ready, conn }) => phase !== 'play' || !ready || conn !== 'open',
  },
  raises: ['zarn:map-updated'],
} satisfies PageFeature;
