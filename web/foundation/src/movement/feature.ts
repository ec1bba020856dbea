// Movement: walking, following, leading, locating and the way home.
import type { PageFeature } from '../PageFeature';
import { movementHandlers } from './handlers';
import { movementSenders } from './senders';

export const movementFeature = {
  name: 'movement',
  handlers: movementHandlers,
  senders: movementSenders,
  officeReset: () => ({ leadRequest: null, following: null, nearby: null, currentArea: '', currentAreaIndex: -1, running: false }),
} satisfies PageFeature;
