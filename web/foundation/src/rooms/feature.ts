// Rooms: locks, knocks, room counts, objects, the office name and the
// desktop desk check; the map's areas for the rooms list.
import type { AreaRecord } from '@zarn/contract';
import { onPageEvent } from '../events/pageEvents';
import type { PageFeature } from '../PageFeature';
import type { ObjectContent } from '../store/types';
import type { Knock } from './knock';
import { indices, mapOf } from '../session/read';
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
    // The locked room the member stands close enough to knock on, -1 for none.
    readonly knockable: number;
    // The areas of the map shown, in map order (area indices index it).
    readonly areas: readonly AreaRecord[];
  }
}

export const roomsFeature = {
  name: 'rooms',
  texts: roomsTexts,
  initialState: () => ({ locked: [], knock: null, areaCounts: [], object: null, knockable: -1, areas: [] }),
  handlers: roomsHandlers,
  senders: roomsSenders,
  greeting: { read: (_ctx, { cfg, message }) => ({ locked: indices(cfg['lk']), areas: mapOf(message.map)?.areas ?? [] }) },
  // A new map (an editor saved it) brings its own areas.
  listen: (ctx) => {
    ctx.cleanup(
      onPageEvent('zarn:map-updated', () => {
        ctx.store.patch({ areas: ctx.world?.world?.map.areas ?? [] });
      }),
    );
  },
  officeReset: () => ({ knock: null, locked: [], areaCounts: [], object: null, knockable: -1, areas: [] }),
  raises: ['zarn:desktop-desk'],
} satisfies PageFeature;
