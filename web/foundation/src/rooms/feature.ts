// Rooms: locks, knocks, room counts, objects, the office name and the
// desktop desk check.
import type { PageFeature } from '../PageFeature';
import { indices } from '../session/read';
import { roomsHandlers } from './handlers';
import { roomsSenders } from './senders';

export const roomsFeature = {
  name: 'rooms',
  handlers: roomsHandlers,
  senders: roomsSenders,
  greeting: { read: (_ctx, { cfg }) => ({ locked: indices(cfg['lk']) }) },
  officeReset: () => ({ knock: null, locked: [], areaCounts: [], object: null }),
  raises: ['zarn:desktop-desk'],
} satisfies PageFeature;
