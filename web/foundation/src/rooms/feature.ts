// Rooms: locks, knocks, room counts, objects, the office name and the
// desktop desk check.
import type { PageFeature } from '../PageFeature';
import type { ObjectContent } from '../store/types';
import type { Knock } from './knock';
import { indices } from '../session/read';
import { roomsHandlers } from './handlers';
import { roomsSenders } from './senders';
import { roomsTexts } from './texts';

declare module '../store/appState' {
  interface AppState {
    // Indices of the locked rooms.
    readonly locked: readonly number[];
    // A knock waiting for the member's answer.
    readonly knock: Knock | null;
    // People per room, by area index.
    readonly areaCounts: readonly number[];
    readonly object: ObjectContent | null;
  }
}

export const roomsFeature = {
  name: 'rooms',
  texts: roomsTexts,
  initialState: () => ({ locked: [], knock: null, areaCounts: [], object: null }),
  handlers: roomsHandlers,
  senders: roomsSenders,
  greeting: { read: (_ctx, { cfg }) => ({ locked: indices(cfg['lk']) }) },
  officeReset: () => ({ knock: null, locked: [], areaCounts: [], object: null }),
  raises: ['zarn:desktop-desk'],
} satisfies PageFeature;
